/*
 * Tests routines, which are coroutines that a behaviour starts and the engine resumes frame by
 * frame, and calls scheduled with Invoke. Runner's routines and operations push strings into
 * Events(), and the tests either count frames until a string appears or read and empty the log
 * with Take(). The fixture has already run one frame when a test begins, so the expected frame
 * numbers count on from 1. Waits are worked out at 60 frames a second, scaled by
 * Time::SetTimeScale.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

// Logs each step of its routines to Events().
class Runner : public Behaviour {
public:
    static constexpr const char* kTypeName = "Runner";
    static void Describe(TypeBuilder<Runner>& t) { t.op("Tick", &Runner::Tick).op("Once", &Runner::Once); }
    bool flag = false;

    // Creating the routine runs nothing; the body starts in StartCoroutine and pushes "begin"
    // before its first wait. The parameter is taken by value, so the coroutine keeps its own copy
    // across the wait.
    Routine Seconds(double s) {
        Events().push_back("begin");
        co_await WaitForSeconds{s};
        Events().push_back("after " + std::to_string(s));
    }
    Routine Frames() {
        Events().push_back("f0");
        co_await NextFrame{};
        Events().push_back("f1");
        co_await NextFrame{};
        Events().push_back("f2");
    }
    Routine Until() {
        // The condition reads flag through this, so it must not be checked once its Runner is
        // gone.
        co_await WaitUntil{[this] { return flag; }};
        Events().push_back("flag seen");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime{0.5};
        Events().push_back("real");
    }
    void Tick() { Events().push_back("tick@" + std::to_string(Time::frameCount())); }
    void Once() { Events().push_back("once@" + std::to_string(Time::frameCount())); }
};

class Routines : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        catalog.Add("R", [] { GameObject::Create("runner")->AddComponent<Runner>(); });
        Start("R");
        Frames(1);
        runner = FindObjectOfType<Runner>();
        ASSERT_TRUE(runner);
    }
    // Frames until the event shows up; how many it took, or -1.
    int FramesUntil(const std::string& event, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            // The log is searched, not emptied, so an old entry with the same text would match
            // after one frame. Tests that wait for the same text again clear it with Take() first.
            auto& e = Events();
            if (std::find(e.begin(), e.end(), event) != e.end()) return i;
        }
        return -1;
    }
    Ref<Runner> runner;
};

TEST_F(Routines, FirstPartRunsInsideTheStartingCall) {
    runner->StartCoroutine(runner->Seconds(1));
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, WaitsOnGameTimeFollowTheTimeScale) {
    struct Case {
        float scale;
        double seconds;
        int frames;  // at 60 frames a second
    };
    // Frames are seconds times 60 divided by scale: 2 s at scale 0.05 is 2400, and 0.5 s at scale
    // 2 is 15. A wait of 0 s still takes one frame.
    for (Case c : {Case{1.0f, 2.0, 120}, Case{0.05f, 2.0, 2400}, Case{1.0f, 0.0, 1}, Case{2.0f, 0.5, 15}}) {
        Time::SetTimeScale(c.scale);
        runner->StartCoroutine(runner->Seconds(c.seconds));
        EXPECT_EQ(FramesUntil("after " + std::to_string(c.seconds)), c.frames) << "scale " << c.scale;
        Take();
    }
}

TEST_F(Routines, TimeScaleZeroHoldsGameTimeWaitsButNotFramesOrRealTime) {
    Time::SetTimeScale(0);
    runner->StartCoroutine(runner->Seconds(0.1));
    runner->StartCoroutine(runner->Frames());
    runner->StartCoroutine(runner->Realtime());
    Frames(600);
    auto e = Take();
    EXPECT_EQ(e, (std::vector<std::string>{"begin", "f0", "f1", "f2", "real"}));
    Time::SetTimeScale(1);
    // The 600 frames at scale 0 counted for nothing: the full 0.1 s, or 6 frames, is still to go.
    EXPECT_EQ(FramesUntil("after " + std::to_string(0.1)), 6);
}

TEST_F(Routines, OneFrameWaitsResumeInTheNextFrames) {
    runner->StartCoroutine(runner->Frames());
    EXPECT_EQ(Take(), (std::vector<std::string>{"f0"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"f1"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"f2"}));
}

TEST_F(Routines, ConditionIsCheckedOnceAFrame) {
    runner->StartCoroutine(runner->Until());
    Frames(5);
    EXPECT_TRUE(Take().empty());
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"flag seen"}));
}

TEST_F(Routines, DeactivationStopsRoutinesDisablingDoesNot) {
    runner->StartCoroutine(runner->Seconds(0.5));
    runner->SetEnabled(false);
    EXPECT_GT(FramesUntil("after " + std::to_string(0.5), 60), 0) << "disabling keeps routines running";
    Take();
    runner->SetEnabled(true);
    runner->StartCoroutine(runner->Seconds(0.5));
    runner->object().SetActive(false);
    runner->object().SetActive(true);
    // The wait needs 30 frames and 120 pass without it, so reactivating the object does not revive
    // the routine.
    EXPECT_EQ(FramesUntil("after " + std::to_string(0.5), 120), -1) << "deactivation stops them for good";
    EXPECT_EQ(engine->routines().Running(), 0u);
}

TEST_F(Routines, RoutineOfADestroyedObjectNeverResumes) {
    runner->StartCoroutine(runner->Seconds(0.1));
    runner->StartCoroutine(runner->Until());
    runner->flag = true;
    // flag is already true here, so the second routine would resume in the next frame if
    // destroying the object did not prevent it.
    Destroy(runner->gameObject());
    Frames(30);
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin"}));
    EXPECT_EQ(engine->routines().Running(), 0u);
}

TEST_F(Routines, StoppingOneLeavesTheOthers) {
    RoutineId first = runner->StartCoroutine(runner->Seconds(0.1));
    runner->StartCoroutine(runner->Seconds(0.2));
    runner->StopCoroutine(first);
    runner->StopCoroutine(first);  // a stale id is ignored
    Take();
    // By the time the 0.2 s routine reports, the 0.1 s one would have done so too, which gives the
    // count of 0 its meaning.
    EXPECT_GT(FramesUntil("after " + std::to_string(0.2)), 0);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "after " + std::to_string(0.1)), 0);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    runner->object().SetActive(false);
    EXPECT_FALSE(runner->StartCoroutine(runner->Seconds(1)));
    // There is no "begin" either: the body of a refused routine never runs.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Log::Lines().back(), "Routine not started: Runner on runner is not active");
}

TEST_F(Routines, ScheduledCallsRunOnGameTimeAndStopWithTheirObject) {
    // Frame numbers continue from the fixture's first frame (frame 1).
    runner->Invoke(&Runner::Once, 0.5);                 // 30 frames later
    runner->InvokeRepeating(&Runner::Tick, 0.25, 0.5);  // 15 frames later, then every 30
    Frames(80);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tick@16", "once@31", "tick@46", "tick@76"}));

    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(Take().empty()) << "no game time, no calls";
    Time::SetTimeScale(1);
    // The clock stopped at frame 81 and moves again after frame 181. The next tick was due at
    // frame 106, 25 moving frames after 81, so it lands on 181 + 25 = 206.
    Frames(30);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tick@206"}));

    EXPECT_TRUE(runner->IsInvoking());
    Destroy(runner->gameObject());
    Frames(100);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine->invoker().Pending(), 0u);
}

TEST_F(Routines, CancelInvokeStopsEveryCallOfTheBehaviour) {
    runner->InvokeRepeating(&Runner::Tick, 0.1, 0.1);
    runner->Invoke(&Runner::Once, 0.2);
    runner->CancelInvoke();
    // 60 frames are 1 s, longer than both delays, so a call that was still scheduled would have
    // run.
    Frames(60);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(runner->IsInvoking());
}

}  // namespace
}  // namespace drev::testing
