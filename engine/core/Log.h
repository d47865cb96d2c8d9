#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace drev {

// How serious a line is, for logs that sort by it (a phone's logcat). The game's lines carry no level of their
// own, so it is read from their form: a failure says "ERROR" or starts with "Error"; a component or the engine
// reporting trouble names itself first ("MissionAI: no ...", "store: ...") or starts with "No ", "Cannot",
// "Could not" or "Refused"; everything else ("Level Complete Fun") is information.
enum class LogLevel { Info, Warning, Error };
LogLevel LevelOf(std::string_view line);

// The game log: plain lines, echoed to the sinks that the front end opened (every line reaches the file).
// Memory keeps only the newest kKeptLines for tests and the headless driver, so a long game does not grow
// without bound; lines are numbered from the last Clear, and those numbers go on past the ones dropped.
// A line is always one line: control characters in it (a feed's text, an address) are escaped (Escape).
class Log {
public:
    static constexpr std::size_t kKeptLines = 10'000;

    static void Write(std::string_view line);

    // `line` as the log writes it: CR, LF and tab as \r, \n and \t, every other control character (C0, DEL,
    // C1) and the line and paragraph separators U+2028 and U+2029 as \xNN for each of their bytes, and a
    // backslash as \\ only where it would otherwise start one of these escapes (before a backslash, an
    // escaped character, or r, n, t or x). Read back: \\, \r, \n, \t and \xNN are escapes, and any other
    // backslash stands for itself. A line without any of these is written as it is.
    static std::string Escape(std::string_view line);

    // The newest lines written since the last Clear, oldest first: line numbers Dropped() to Written() - 1.
    static const std::deque<std::string>& Lines();
    // Lines written since the last Clear that memory no longer holds (the oldest).
    static std::size_t Dropped();
    static std::size_t Written() { return Dropped() + Lines().size(); }
    static void Clear();

    // Echo to standard output (on by default) and to a file (none by default).
    static void SetEcho(bool toStdout);
    static bool SetFile(const std::string& path);
    // One more place every line goes to (the phone's logcat); null for none.
    using Sink = void (*)(LogLevel level, std::string_view line);
    static void SetSink(Sink sink);
    static void CloseFile();

private:
    struct State {
        std::deque<std::string> lines;
        std::size_t dropped = 0;
        bool echo = true;
        std::FILE* file = nullptr;
        Sink sink = nullptr;
    };
    static State& state();
};

}  // namespace drev
