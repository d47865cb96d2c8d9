/*
 * Sends each line to a bounded memory list and, when enabled, to standard output and a file, all
 * through one shared State.
 */
#include "engine/core/Log.h"

namespace drev {

Log::State& Log::state() {
    // Made on first use, so logging works even from other static initialisers.
    static State s;
    return s;
}

void Log::Write(std::string_view line) {
    State& s = state();
    if (s.lines.size() == kKeptLines) {
        s.lines.pop_front();
        ++s.dropped;
    }
    s.lines.emplace_back(line);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line, so lines already written survive a crash of the process.
        std::fflush(s.file);
    }
}

const std::deque<std::string>& Log::Lines() { return state().lines; }
std::size_t Log::Dropped() { return state().dropped; }

void Log::Clear() {
    state().lines.clear();
    state().dropped = 0;
}

void Log::SetEcho(bool toStdout) { state().echo = toStdout; }

bool Log::SetFile(const std::string& path) {
    // The old file is closed even if the new one then fails to open, which leaves no file sink.
    CloseFile();
    state().file = std::fopen(path.c_str(), "a");
    return state().file != nullptr;
}

void Log::CloseFile() {
    State& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

}  // namespace drev
