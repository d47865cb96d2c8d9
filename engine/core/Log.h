#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace drev {

// The game log: plain lines. Every line is kept (tests and the headless driver read them back) and
// echoed to the sinks that the front end opened.
class Log {
public:
    static void Write(std::string_view line);

    // The lines written since the last Clear, oldest first.
    static const std::vector<std::string>& Lines();
    static void Clear();

    // Echo to standard output (on by default) and to a file (none by default).
    static void SetEcho(bool toStdout);
    static bool SetFile(const std::string& path);
    static void CloseFile();

private:
    struct State {
        std::vector<std::string> lines;
        bool echo = true;
        std::FILE* file = nullptr;
    };
    static State& state();
};

}  // namespace drev
