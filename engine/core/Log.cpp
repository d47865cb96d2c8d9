/*
 * Turns each written line into one escaped line of text, keeps it in a bounded queue and passes
 * the same text to standard output, the open file and the sink, in that order. The queue, the drop
 * count and the outputs share one state object that is reached without a lock, so calls must not
 * overlap between threads.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace drev {

namespace {

// How many bytes at the start of `rest` form a character the log escapes; 0 for none.
std::size_t EscapedLength(std::string_view rest) {
    // Bytes are compared unsigned: where char is signed, 0xc2 would otherwise be negative. `rest`
    // must hold at least one byte.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    if (byte(0) < 0x20 || byte(0) == 0x7f) return 1;
    // C1 controls, U+0080 to U+009F.
    if (byte(0) == 0xc2 && rest.size() >= 2 && byte(1) >= 0x80 && byte(1) <= 0x9f) return 2;
    // U+2028 and U+2029, which some readers take for the end of a line.
    if (byte(0) == 0xe2 && rest.size() >= 3 && byte(1) == 0x80 && (byte(2) == 0xa8 || byte(2) == 0xa9)) return 3;
    return 0;
}

}  // namespace

std::string Log::Escape(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const std::string_view rest = line.substr(i);
        if (const std::size_t n = EscapedLength(rest)) {
            for (std::size_t k = 0; k < n; ++k) {
                const auto c = static_cast<unsigned char>(rest[k]);
                if (c == '\r') out += "\\r";
                else if (c == '\n') out += "\\n";
                else if (c == '\t') out += "\\t";
                else (out += "\\x") += std::string{kHex[c >> 4], kHex[c & 15]};
            }
            i += n;
            continue;
        }
        out += line[i];
        if (line[i] == '\\' && rest.size() > 1) {
            const char next = rest[1];
            // `C:\new` becomes `C:\\new`, since `\n` would read back as a line feed; `C:\dir` and
            // a backslash at the end stay as they are.
            if (next == '\\' || next == 'r' || next == 'n' || next == 't' || next == 'x' ||
                EscapedLength(rest.substr(1)))
                out += '\\';
        }
        ++i;
    }
    return out;
}

LogLevel LevelOf(std::string_view line) {
    if (line.find("ERROR") != std::string_view::npos || line.starts_with("Error")) return LogLevel::Error;
    for (std::string_view opening : {"No ", "Cannot ", "Could not ", "Refused "})
        if (line.starts_with(opening)) return LogLevel::Warning;
    // "Name: ..." with a one-word name: a component or the engine speaking of itself.
    const auto colon = line.find(": ");
    // "MissionAI: no path" has its colon at 9 and no space before it, so it is a warning; "Level
    // Complete: Fun" is not.
    if (colon != std::string_view::npos && colon > 0 && line.substr(0, colon).find(' ') == std::string_view::npos)
        return LogLevel::Warning;
    return LogLevel::Info;
}

Log::State& Log::state() {
    static State s;
    return s;
}

void Log::Write(std::string_view raw) {
    // Most lines need no escape: they are written without a copy.
    const bool plain = std::none_of(raw.begin(), raw.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Wider than what Escape changes: c2 and e2 also begin ordinary characters such as the
        // pound and euro signs, which Escape hands back unchanged.
        return b < 0x20 || b == 0x7f || b == 0xc2 || b == 0xe2 || b == '\\';
    });
    std::string escaped;
    if (!plain) escaped = Escape(raw);
    const std::string_view line = plain ? raw : std::string_view(escaped);
    State& s = state();
    // Making room first keeps size plus drops equal to the lines written: with 10,000 held, the
    // next write leaves 10,000 and one more dropped.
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

// The old file is closed before the new one is tried, so after a failure there is no file and
// Write skips that step.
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
