#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/HoldingChild.h"

namespace drev {

// Lets failure messages name the setting instead of dumping its bytes.
inline void PrintTo(StoreSync sync, std::ostream* out) { *out << (sync == StoreSync::Full ? "Full" : "Normal"); }

}  // namespace drev

namespace drev::storetest {

namespace fs = std::filesystem;

// Each test gets its own folder (tests run in parallel processes) and a quiet, empty log.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() /
               ("drev-store-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + name);
        fs::create_directories(dir_);
    }

    void TearDown() override {
        std::error_code ec;
        // Folders a test made read-only must become writable again to be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(dir_, ec);
        Log::Clear();
    }

    fs::path dir_;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

inline std::vector<std::string> LogLinesWith(std::string_view word) {
    std::vector<std::string> found;
    for (const std::string& line : Log::Lines())
        if (line.find(word) != std::string::npos) found.push_back(line);
    return found;
}

// Checks made inside a child process, where gtest's assertions cannot report; the child sends the text
// of every failed check back to the parent.
class ChildChecks {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) failures_ += what + "\n";
    }
    std::string Report() const { return failures_; }

private:
    std::string failures_;
};

struct ChildOutcome {
    bool exitedCleanly = false;
    std::string report;
};

using testsupport::WriteAll;

inline std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Runs body in a child process we fork and wait for, so process-wide changes it makes (resource limits,
// user id) end with it. body returns ChildChecks::Report(): empty when every check held.
template <class Body>
ChildOutcome RunInChild(Body&& body) {
    int fds[2];
    if (pipe(fds) != 0) return {false, "pipe failed"};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {false, "fork failed"};
    }
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        try {
            report = body();
        } catch (...) {
            report = "the child threw";
        }
        WriteAll(fds[1], report);
        _exit(0);  // no atexit handlers, no gtest teardown: the parent owns those
    }
    close(fds[1]);
    ChildOutcome outcome;
    outcome.report = ReadAll(fds[0]);
    close(fds[0]);
    const int status = WaitFor(pid);
    outcome.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

}  // namespace drev::storetest
