/*
 * Checks the tween module in two parts: the ease curves as plain functions of a fraction, and
 * sequences of moves played on objects by a real engine. The ease tests call Evaluate alone and
 * compare it with a table. The sequence tests build a sequence between frames, step the engine by
 * hand in frames of 0.1 s, then compare world positions, interface rectangles, callback counts or
 * the number of active tweens. Frame counts therefore stand for elapsed time, and changing the
 * frame length would shift the expected values in the sequence tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UI.h"
#include "tween/Tween.h"

namespace drev::tween {
namespace {

struct Known {
    Ease ease;
    // The order must match ts in the test that reads the table. InQuad, for example, squares the
    // fraction: 0.0625, 0.25, 0.5625.
    float at[3];  // at 0.25, 0.5, 0.75
};

// Worked out from the closed forms of each ease.
constexpr Known kKnown[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, {0.0761205f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.31640625f}},
    {Ease::OutQuart, {0.68359375f, 0.9375f, 0.99609375f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009766f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InExpo, {0.0055243f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.0317542f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    {Ease::InElastic, {-0.0055243f, -0.015625f, 0.0883883f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.0055243f}},
    {Ease::InOutElastic, {0.0119694f, 0.5f, 0.9880306f}},
    {Ease::InBack, {-0.0641366f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.0876975f, 1.0641366f}},
    {Ease::InOutBack, {-0.0996818f, 0.5f, 1.0996818f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.52734375f}},
    {Ease::OutBounce, {0.47265625f, 0.765625f, 0.97265625f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
};

TEST(EaseTest, EveryEaseMatchesItsKnownValuesAndEnds) {
    // A new ease without a row stops the test here, before any value is compared. Only the count
    // is checked, so a row entered twice could hide a missing one.
    ASSERT_EQ(std::size(kKnown), static_cast<std::size_t>(kEaseCount - 1));  // every ease but unset
    const float ts[3] = {0.25f, 0.5f, 0.75f};
    for (const Known& k : kKnown) {
        SCOPED_TRACE(static_cast<int>(k.ease));
        // The ends are checked apart from the table because a bare formula can miss them:
        // 2^(10(t-1)) for InExpo gives about 0.00098 at 0, which would fail here.
        EXPECT_FLOAT_EQ(Evaluate(k.ease, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(k.ease, 1), 1);
        // The table is rounded to about seven decimals, so these values need an absolute tolerance
        // rather than the tighter EXPECT_FLOAT_EQ.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Evaluate(k.ease, ts[i]), k.at[i], 2e-6f) << "at " << ts[i];
        // Outside [0, 1] the fraction is held at the ends.
        EXPECT_FLOAT_EQ(Evaluate(k.ease, -0.5f), 0);
        EXPECT_FLOAT_EQ(Evaluate(k.ease, 1.5f), 1);
    }
}

TEST(EaseTest, NumbersFollowTheUsualOrder) {
    struct Numbered {
        Ease ease;
        int number;
    };
    // A sample that pins the enum's numeric values. The In eases are three apart (2, 5, 8 and so
    // on), so an ease inserted in the middle shifts the later numbers and fails the test.
    const Numbered numbers[] = {{Ease::Unset, 0},    {Ease::Linear, 1},    {Ease::InSine, 2},      {Ease::InOutSine, 4},
                                {Ease::InQuad, 5},   {Ease::InCubic, 8},   {Ease::InQuart, 11},    {Ease::InQuint, 14},
                                {Ease::InExpo, 17},  {Ease::InCirc, 20},   {Ease::InElastic, 23},  {Ease::InBack, 26},
                                {Ease::OutBack, 27}, {Ease::InBounce, 29}, {Ease::InOutBounce, 31}};
    for (auto n : numbers) EXPECT_EQ(static_cast<int>(n.ease), n.number);
    // Unset, and a number outside the set, ease as linear.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(200), 0.3f), 0.3f);
    // Out-back overshoots its end by about 10 % and settles back.
    float peak = 0;
    // The true peak lies near t = 0.58 and may fall between two samples, but the curve is so flat
    // there that steps of 0.001 stay well within the tolerance.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 1000));
    EXPECT_NEAR(peak, 1.1f, 0.001f);
}

// An engine with no scene, run at 10 frames a second so that times come out round.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The log is shared by the whole process, so it is emptied before each test; one test
        // below reads its last line.
        Log::Clear();
        engine = std::make_unique<Engine>(EngineOptions{});
        engine->Boot();
        // One frame passes before the test body, so a sequence built there first advances on the
        // test's own first call to Frames.
        engine->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Reads the world position, so under a parent the expected values are world points, not local
    // ones.
    static Vec3 At(const Ref<GameObject>& o) { return o->transform.position(); }
    static void ExpectAt(const Ref<GameObject>& o, Vec3 want) {
        Vec3 got = At(o);
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.z, want.z, 1e-3f);
    }
    static constexpr double kFrame = 0.1;
    std::unique_ptr<Engine> engine;
};

TEST_F(TweenTest, ASequenceStartsTheFrameAfterItIsBuiltAndRunsItsStepsInTurn) {
    auto coin = GameObject::Create("Coin");
    int done = 0;
    MakeSequence(coin).Move({10, 0, 0}, 1.0f, Ease::Linear).Move({10, 20, 0}, 0.5f, Ease::Linear).OnComplete([&] {
        ++done;
    });
    // Building a sequence moves nothing by itself.
    ExpectAt(coin, {0, 0, 0});
    Frames(1);  // the first frame of the sequence: 0.1 s in
    ExpectAt(coin, {1, 0, 0});
    Frames(9);
    ExpectAt(coin, {10, 0, 0});
    // One second has passed and the first step is over, but completion belongs to the whole
    // sequence, not to each step.
    EXPECT_EQ(done, 0);
    // The second step starts from where the first ended.
    Frames(2);
    // 0.2 s into a step of 0.5 s is 40 % of the way: 0.4 * 20 = 8.
    ExpectAt(coin, {10, 8, 0});
    Frames(3);
    ExpectAt(coin, {10, 20, 0});
    EXPECT_EQ(done, 1);
    // Extra frames show that the callback runs once and that a finished sequence leaves the active
    // count.
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::Current().active(), 0u);
}

TEST_F(TweenTest, TimeLeftOverFromAStepRunsIntoTheNext) {
    auto coin = GameObject::Create("Coin");
    MakeSequence(coin).Move({1, 0, 0}, 0.15f, Ease::Linear).Move({1, 10, 0}, 1.0f, Ease::Linear);
    Frames(2);  // 0.2 s: the first step ended at 0.15, the second is 0.05 s in
    // 0.05 s of a 1 s step is 5 % of 10, so y is 0.5. If the leftover time were lost, y would
    // still be 0.
    ExpectAt(coin, {1, 0.5f, 0});
}

TEST_F(TweenTest, StepsRunOnGameTime) {
    auto coin = GameObject::Create("Coin");
    int done = 0;
    MakeSequence(coin).Move({10, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Time::SetTimeScale(0);
    Frames(20);
    ExpectAt(coin, {0, 0, 0});
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(0.5f);
    Frames(4);  // 0.2 s of game time
    ExpectAt(coin, {2, 0, 0});
    Time::SetTimeScale(1);
    // 0.2 s of game time has already been played, and eight full frames add the remaining 0.8 s.
    Frames(8);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EasedStepsFollowTheirEase) {
    auto coin = GameObject::Create("Coin");
    coin->transform.SetLocalPosition({0, 0, 0});
    MakeSequence(coin).Move({100, 0, 0}, 1.0f, Ease::OutBack);
    Frames(5);
    // Half way, this is about 108.77, past the target of 100, so the position must not be clamped
    // to the step's end.
    EXPECT_NEAR(At(coin).x, 100 * Evaluate(Ease::OutBack, 0.5f), 1e-3f);
    Frames(5);
    ExpectAt(coin, {100, 0, 0});
}

TEST_F(TweenTest, MovesReachWorldPointsUnderAParent) {
    auto canvas = GameObject::Create("Canvas");
    canvas->transform.SetLocalPosition({100, 50, 0});
    canvas->transform.SetLocalScale({2, 2, 2});
    auto coin = GameObject::Create("Coin", canvas);
    // The first target is (100, 0, 0) in the canvas's space, since (300 - 100) / 2 = 100. The path
    // runs from world x 100 to 300, hence 200 at half time.
    MakeSequence(coin).Move({300, 50, 0}, 1.0f, Ease::Linear).Move({300, 250, 0}, 1.0f, Ease::Linear);
    Frames(5);
    ExpectAt(coin, {200, 50, 0});
    Frames(5);
    ExpectAt(coin, {300, 50, 0});
    // A parent that moves during a step shifts the path, and the step still ends on its world point.
    Frames(5);
    // A local target worked out once at the start, (100, 100, 0), would now land on world (200,
    // 200, 0) and miss the point.
    canvas->transform.SetLocalPosition({0, 0, 0});
    Frames(5);
    ExpectAt(coin, {300, 250, 0});
}

// An interface element is drawn and pressed by its rectangle: moving one moves its rectangle's centre onto the
// transform's world point at every step, its size kept, under a parent that is itself moved.
TEST_F(TweenTest, AMovedInterfaceElementsRectangleFollowsIt) {
    auto canvas = GameObject::Create("Canvas");
    canvas->transform.SetLocalPosition({100, 0, 0});
    auto coin = GameObject::Create("Coin", canvas);
    auto rect = coin->AddComponent<RectTransform>();
    // The rectangle starts centred on (24, 20), away from the object's world point (100, 0), so
    // the first step must place it by the transform and not shift it by the distance moved.
    rect->rect = {0, 0, 48, 40};
    MakeSequence(coin).Move({300, 100, 0}, 1.0f, Ease::Linear).Move({300, 500, 0}, 1.0f, Ease::Linear);
    Frames(1);
    EXPECT_EQ(rect->rect, (Rect{120 - 24, 10 - 20, 48, 40}));
    Frames(4);
    EXPECT_EQ(rect->rect, (Rect{200 - 24, 50 - 20, 48, 40}));
    Frames(15);
    EXPECT_EQ(rect->rect, (Rect{300 - 24, 500 - 20, 48, 40})) << "the last step ends on its point";
}

TEST_F(TweenTest, ASequenceWhoseObjectIsDestroyedIsDroppedWithoutItsCallback) {
    auto kept = GameObject::Create("Kept");
    auto lost = GameObject::Create("Lost");
    auto later = GameObject::Create("Later");
    int keptDone = 0, lostDone = 0, laterDone = 0, killedDone = 0;
    MakeSequence(kept).Move({1, 0, 0}, 0.3f, Ease::Linear).OnComplete([&] { ++keptDone; });
    MakeSequence(lost).Move({1, 0, 0}, 0.3f, Ease::Linear).OnComplete([&] { ++lostDone; });
    // Destroyed in the very frame it would finish: its hooks have stopped, so nothing calls back.
    MakeSequence(later).Move({1, 0, 0}, 0.3f, Ease::Linear).OnComplete([&] { ++laterDone; });
    // A second sequence on the same object: killing it must leave the first one on kept to finish
    // and call back.
    auto killed = MakeSequence(kept).Move({5, 0, 0}, 0.3f, Ease::Linear).OnComplete([&] { ++killedDone; });
    Frames(1);
    Destroy(lost);
    killed.Kill();
    EXPECT_FALSE(killed.active());
    Frames(1);
    Destroy(later);  // between frames: its hooks stop at once, so the next tween step drops it
    Frames(2);
    EXPECT_EQ(keptDone, 1);
    EXPECT_EQ(lostDone, 0);
    EXPECT_EQ(laterDone, 0);
    EXPECT_EQ(killedDone, 0);
    EXPECT_EQ(Tweens::Current().active(), 0u);
}

TEST_F(TweenTest, ACallbackMaySequenceAgainAndTheNewOneWaitsForTheNextFrame) {
    auto coin = GameObject::Create("Coin");
    std::vector<std::uint64_t> ends;
    MakeSequence(coin).Move({1, 0, 0}, 0.1f, Ease::Linear).OnComplete([&] {
        ends.push_back(Time::frameCount());
        // Each move lasts exactly one frame. If the new sequence advanced in the frame that
        // created it, both entries in ends would hold the same frame number.
        MakeSequence(coin).Move({2, 0, 0}, 0.1f, Ease::Linear).OnComplete([&] { ends.push_back(Time::frameCount()); });
    });
    Frames(3);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], ends[0] + 1);
    ExpectAt(coin, {2, 0, 0});
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    int done = 0;
    // A sequence without steps completes on its first frame, so one frame is enough to run both
    // callbacks.
    MakeSequence(a).OnComplete([] { throw std::runtime_error("broken landing"); });
    MakeSequence(b).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_EQ(done, 1);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back(), "Error in a tween's completion: broken landing");
}

TEST_F(TweenTest, EachRunHasItsOwnTweens) {
    auto coin = GameObject::Create("Coin");
    auto old = MakeSequence(coin).Move({1, 0, 0}, 1.0f, Ease::Linear);
    // The old engine is destroyed before the new one is built; assigning directly would construct
    // the second while the first still lived.
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{});
    engine->Boot();
    EXPECT_FALSE(old.active());
    // Move on the dead handle must still return something Kill can be called on, and neither call
    // may add a tween to the new run.
    old.Move({5, 5, 5}, 1, Ease::Linear).Kill();  // a handle from an ended run does nothing
    EXPECT_EQ(Tweens::Current().active(), 0u);
}

}  // namespace
}  // namespace drev::tween
