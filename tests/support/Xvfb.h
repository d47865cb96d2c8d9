/*
 * Starts a virtual X server as a child process and gives the display name that clients connect to.
 * Start passes the server the write end of a pipe and reads back the display number it chose; the
 * destructor ends the process and reaps it.
 */
#pragma once

// A display of the tests' own for the window's tests: Xvfb on a free display number it picks itself, stopped
// by its pid.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace drev::testing {

class Xvfb {
public:
    bool Start(std::string& error) {
        int fds[2];
        if (pipe(fds) != 0) return fail(error, "no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child closes only the read end. It inherits the write end, whose number it gets
        // after -displayfd.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x720x24", "-nolisten",  "tcp",      nullptr};
        int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy closed, a server that dies leaves no writer, so the read below
        // meets the end of the pipe instead of waiting out the timeout.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            // A failed spawn leaves the pid unspecified; -1 keeps the destructor from signalling
            // some other process.
            pid_ = -1;
            return fail(error, "Xvfb is not installed");
        }
        // Xvfb writes its display number once it is ready for clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Each wait for a byte lasts up to 20 seconds. The bytes "99" and a newline end the loop
        // and give ":99".
        while (poll(&p, 1, 20000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        // pid_ stays set, so a server that is running but silent is still stopped by the
        // destructor.
        if (number.empty()) return fail(error, "Xvfb did not start");
        display_ = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    static bool fail(std::string& error, const char* why) {
        error = why;
        return false;
    }
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace drev::testing
