#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"

namespace drev {
namespace {

namespace fs = std::filesystem;

// Writes the frame number under a few keys every frame, as a game paying coins would.
class Writer : public Behaviour {
public:
    static constexpr const char* kTypeName = "KillTestWriter";
    int frame = 0;
    void Update() override {
        ++frame;
        for (int k = 0; k < 8; ++k) PlayerPrefs::SetInt("coins" + std::to_string(k), frame);
    }
};

// A child process runs frames and reports each completed one on a pipe, waiting for the test's go-ahead before
// the next, so it is never more than one frame ahead of what the test saw. The test lets it run into a frame
// and kills it with SIGKILL there, then checks that every frame it reported survived.
TEST(KillDuringWrites, NothingACompletedFrameWroteIsLost) {
    Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("drev-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int round = 0; round < 4; ++round) {
        int fds[2], acks[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::pipe(acks), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::close(acks[1]);
            EngineOptions o;
            o.storePath = dir / "store.db";
            Engine e(std::move(o));
            auto writer = GameObject::Create("writer")->AddComponent<Writer>();
            writer->frame = e.store().GetInt("coins0", 0);
            for (;;) {
                e.Frame(1.0 / 60);
                int done = writer->frame;
                if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(3);
                char go = 0;
                if (::read(acks[0], &go, 1) != 1) ::_exit(4);
            }
        }
        ::close(fds[1]);
        ::close(acks[0]);
        int last = 0, reported = 0;
        const int killAfter = 40 + round * 37;
        const char go = 1;
        while (reported < killAfter && ::read(fds[0], &last, sizeof last) == sizeof last) {
            ++reported;
            if (::write(acks[1], &go, 1) != 1) break;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ::close(acks[1]);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(reported, killAfter);

        EngineOptions o;
        o.storePath = dir / "store.db";
        Engine check(std::move(o));
        int first = check.store().GetInt("coins0", -1);
        EXPECT_GE(first, last) << "round " << round;
        EXPECT_LE(first, last + 1) << "at most the frame in flight went further";
        for (int k = 1; k < 8; ++k)
            EXPECT_EQ(check.store().GetInt("coins" + std::to_string(k), -1), first) << "one frame, one commit";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace drev
