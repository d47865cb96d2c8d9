#pragma once

// A small HTTP server on 127.0.0.1 for tests: it answers each request with the exact bytes a handler gives,
// so that tests can serve real files as well as broken answers (a short body, a bad chunk, a stall). Each
// server is stopped by its own destructor, which ends every connection it still holds.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/driver/RefusingPort.h"

namespace drev::testing {

class LoopbackServer {
public:
    struct Reply {
        std::string bytes;        // written as they are
        double stallSeconds = 0;  // then the connection is held open, silent, this long (or until the stop)
    };
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listen_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("no socket");
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;  // a free port
        socklen_t len = sizeof a;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 64) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() {
        char c = 1;
        (void)!::write(stop_[1], &c, 1);
        acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& w : workers) w.join();
        ::close(listen_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    LoopbackServer(const LoopbackServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    // Requests answered so far.
    int requests() const { return requests_; }

    // Common answers.
    static Reply Ok(const std::string& body, const std::string& type = "application/octet-stream") {
        return {"HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body,
                0};
    }
    static Reply Status(int code, const std::string& extraHeaders = {}) {
        return {"HTTP/1.1 " + std::to_string(code) + " Status\r\nContent-Length: 0\r\n" + extraHeaders +
                    "Connection: close\r\n\r\n",
                0};
    }
    static Reply Redirect(const std::string& to) { return Status(302, "Location: " + to + "\r\n"); }

private:
    // Waits for the socket or the stop; false on the stop.
    bool waitFor(int fd, short events, int timeoutMs) {
        pollfd p[2] = {{fd, events, 0}, {stop_[0], POLLIN, 0}};
        int n = ::poll(p, 2, timeoutMs);
        return n > 0 && !(p[1].revents & POLLIN) && (p[0].revents & (events | POLLHUP | POLLERR));
    }

    void acceptLoop() {
        for (;;) {
            if (!waitFor(listen_, POLLIN, -1)) return;
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!waitFor(fd, POLLIN, 10'000)) {
                ::close(fd);
                return;
            }
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            request.append(buf, static_cast<std::size_t>(n));
        }
        std::string path;
        auto sp = request.find(' ');
        if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        Reply r = handler_(path);
        ++requests_;
        std::size_t sent = 0;
        while (sent < r.bytes.size()) {
            if (!waitFor(fd, POLLOUT, 10'000)) break;
            ssize_t n = ::send(fd, r.bytes.data() + sent, r.bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        if (r.stallSeconds > 0) {
            // Silent until the stall is over, the client goes or the server stops.
            pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            ::poll(p, 2, static_cast<int>(r.stallSeconds * 1000));
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace drev::testing

namespace drev::testing {

// The driver's refusing port, held for the test's length; a test without one cannot check anything.
class RefusingPort : public driver::RefusingPort {
public:
    RefusingPort() {
        if (!bound()) throw std::runtime_error("cannot bind on loopback");
    }
};

}  // namespace drev::testing
