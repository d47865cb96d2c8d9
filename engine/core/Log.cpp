#include "engine/core/Log.h"

namespace drev {

LogLevel LevelOf(std::string_view line) {
    if (line.find("ERROR") != std::string_view::npos || line.starts_with("Error")) return LogLevel::Error;
    for (std::string_view opening : {"No ", "Cannot ", "Could not ", "Refused "})
        if (line.starts_with(opening)) return LogLevel::Warning;
    // "Name: ..." with a one-word name: a component or the engine speaking of itself.
    const auto colon = line.find(": ");
    if (colon != std::string_view::npos && colon > 0 && line.substr(0, colon).find(' ') == std::string_view::npos)
        return LogLevel::Warning;
    return LogLevel::Info;
}

Log::State& Log::state() {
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
        std::fflush(s.file);
    }
    if (s.sink) s.sink(LevelOf(line), line);
}

void Log::SetSink(Sink sink) { state().sink = sink; }

const std::deque<std::string>& Log::Lines() { return state().lines; }
std::size_t Log::Dropped() { return state().dropped; }

void Log::Clear() {
    state().lines.clear();
    state().dropped = 0;
}

void Log::SetEcho(bool toStdout) { state().echo = toStdout; }

bool Log::SetFile(const std::string& path) {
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
