#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace drev::testsupport {

// Writes every byte to a pipe or file, through interrupted and partial writes.
inline bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A child process that holds something (a game on a store, a tool with the file locked) while the test
// runs its side. The body sets its hold up, calls held() (which returns once the test lets go, or by itself
// after `releaseAfterMs`), and returns the text of its failed checks, empty when all held. The child is
// reaped by Release or, at the latest, when this goes.
class HoldingChild {
public:
    using Body = std::function<std::string(const std::function<void()>& held)>;

    explicit HoldingChild(const Body& body, int releaseAfterMs = -1) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0) return;
        if (pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            bool announced = false;
            const auto held = [&] {
                announced = Send(fromChild[1], "h");
                pollfd wait{toChild[0], POLLIN, 0};
                while (poll(&wait, 1, releaseAfterMs) < 0 && errno == EINTR) {
                }
            };
            std::string report;
            try {
                report = body(held);
            } catch (...) {
                report = "the holding child threw";
            }
            if (!announced) report = "the holding child never held: " + report;
            Send(fromChild[1], announced ? report : "!" + report);
            _exit(0);  // no atexit handlers, no gtest teardown: the parent owns those
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        from_ = fromChild[0];
        if (pid_ < 0) {
            Close(release_);
            Close(from_);
            return;
        }
        char first = 0;
        ssize_t n;
        while ((n = read(from_, &first, 1)) < 0 && errno == EINTR) {
        }
        holding_ = n == 1 && first == 'h';
    }

    ~HoldingChild() { Release(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    // The child's body reached held().
    bool holding() const { return holding_; }

    // Lets the child go on and waits for it to end: its report, or why there is none.
    std::string Release() {
        if (pid_ <= 0) return pid_ < 0 ? "fork failed" : report_;
        Close(release_);
        char buffer[512];
        for (;;) {
            const ssize_t n = read(from_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            report_.append(buffer, static_cast<std::size_t>(n));
        }
        Close(from_);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report_ += "the holding child did not exit cleanly";
        return report_;
    }

private:
    static bool Send(int fd, std::string_view bytes) { return WriteAll(fd, bytes); }
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    pid_t pid_ = -1;
    int release_ = -1;
    int from_ = -1;
    bool holding_ = false;
    std::string report_;
};

}  // namespace drev::testsupport
