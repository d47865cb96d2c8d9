#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"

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

// A child process runs frames and reports each completed one on a pipe; the test kills it with SIGKILL
// mid-run and checks that every frame it reported survived.
TEST(KillDuringWrites, NothingACompletedFrameWroteIsLost) {
    Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("drev-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            EngineOptions o;
            o.storePath = dir / "store.db";
            Engine e(std::move(o));
            auto writer = GameObject::Create("writer")->AddComponent<Writer>();
            writer->frame = e.store().GetInt("coins0", 0);
            for (;;) {
                e.Frame(1.0 / 60);
                int done = writer->frame;
                if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(3);
            }
        }
        ::close(fds[1]);
        int last = 0, reported = 0;
        const int killAfter = 40 + round * 37;
        while (reported < killAfter && ::read(fds[0], &last, sizeof last) == sizeof last) ++reported;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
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
