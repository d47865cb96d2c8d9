/*
 * Checks that a store killed with SIGKILL in the middle of saving loses no frame it had reported
 * as flushed. A forked child writes numbered frames and sends each number through a pipe only
 * after its flush succeeded. The parent kills it after a chosen number, drains the pipe, then
 * reopens the file and compares its contents with the last number received.
 */
#include <signal.h>

#include <cstdint>
#include <random>
#include <string>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace drev::storetest {
namespace {

constexpr int kKeysPerFrame = 10;

std::string FrameKey(int j) { return "k" + std::to_string(j); }

// False means end of pipe, a read error, or a number cut short. In the last case part of frame is
// already overwritten, so callers use it only after true.
bool ReadFrame(int fd, std::int32_t& frame) {
    char* out = reinterpret_cast<char*>(&frame);
    std::size_t got = 0;
    while (got < sizeof frame) {
        const ssize_t n = read(fd, out + got, sizeof frame - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The game saving every frame: each frame sets all keys to its number, flushes, then says it is done.
[[noreturn]] void SaveFramesForever(const fs::path& path, StoreSync sync, int reportFd) {
    Store store(path, sync);
    for (std::int32_t frame = 1; frame < 100'000'000; ++frame) {
        for (int j = 0; j < kKeysPerFrame; ++j) store.SetInt(FrameKey(j), frame);
        store.SetInt("frame", frame);
        // _exit skips the test runner's cleanup inherited through fork; the code reappears in the
        // parent's failure message.
        if (!store.Flush()) _exit(3);
        if (!WriteAll(reportFd, std::string_view(reinterpret_cast<const char*>(&frame), sizeof frame))) _exit(4);
    }
    _exit(5);
}

class StoreCrash : public StoreTest, public ::testing::WithParamInterface<StoreSync> {};

TEST_P(StoreCrash, KilledMidFrameKeepsEveryReportedFrame) {
    // Fixed seeds make the kill points repeat from run to run, with a different series for each
    // sync mode.
    std::mt19937 rng(static_cast<unsigned>(GetParam() == StoreSync::Full ? 11 : 29));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path path = dir_ / ("crash-" + std::to_string(round) + ".db");
        // Falls in 150 to 249.
        const std::int32_t killAfter = 150 + static_cast<std::int32_t>(rng() % 100);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveFramesForever(path, GetParam(), fds[1]);
        }
        // While the parent held this end open, the draining loop below would never see end of pipe
        // and would block.
        close(fds[1]);

        std::int32_t reported = 0;
        std::int32_t frame = 0;
        while (reported < killAfter && ReadFrame(fds[0], frame)) reported = frame;
        kill(pid, SIGKILL);
        const int status = WaitFor(pid);
        // Frames the child finished between our last read and its death still count.
        while (ReadFrame(fds[0], frame)) reported = frame;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_GE(reported, killAfter);

        Log::Clear();
        Store store(path);
        const std::int32_t saved = store.GetInt("frame", -1);
        // The frame after the last reported one may have committed before the child could report it.
        EXPECT_TRUE(saved == reported || saved == reported + 1) << "saved " << saved << ", reported " << reported;
        // One number in all keys shows the frame was saved whole or not at all.
        for (int j = 0; j < kKeysPerFrame; ++j)
            EXPECT_EQ(store.GetInt(FrameKey(j), -1), saved) << "key " << FrameKey(j) << " is from another frame";
        EXPECT_TRUE(LogLinesWith("store:").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, StoreCrash, ::testing::Values(StoreSync::Normal, StoreSync::Full),
                         [](const ::testing::TestParamInfo<StoreSync>& info) {
                             return std::string(info.param == StoreSync::Full ? "Full" : "Normal");
                         });

}  // namespace
}  // namespace drev::storetest
