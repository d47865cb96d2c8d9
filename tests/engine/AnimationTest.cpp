/*
 * Runs one Animation through frames and compares its clip time with what the wrap mode and the
 * game clock should give. The fixture adds two clips of known length, Walk of 1 s and Idle of 2 s;
 * each test then sets the clip and the mode, calls Play and lets frames pass.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

class AnimationTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        Start();
        anim = GameObject::Create("Walker")->AddComponent<Animation>();
        anim->AddClip("Walk", 1.0f);
        anim->AddClip("Idle", 2.0f);
        Frames(1);
    }
    Ref<Animation> anim;
};

// What each wrap mode makes of a one-second clip after 1.5 s of game time.
TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheClipsEnd) {
    struct Case {
        WrapMode mode;
        bool playing;
        float time;
    };
    // After 1.5 s the one-second clip has ended under Once and Default. Loop is 0.5 s into its
    // second pass, PingPong is on its way back at 2 - 1.5 = 0.5, and ClampForever stays at 1 while
    // it still counts as playing.
    const Case cases[] = {{WrapMode::Once, false, 0},
                          {WrapMode::Default, false, 0},
                          {WrapMode::Loop, true, 0.5f},
                          {WrapMode::PingPong, true, 0.5f},
                          {WrapMode::ClampForever, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumNames<WrapMode>::names[static_cast<std::size_t>(c.mode)]));
        // Without a stop, Play would carry on with a Walk left running by the row before.
        anim->Stop();
        anim->clip = "Walk";
        anim->wrapMode = c.mode;
        ASSERT_TRUE(anim->Play());
        // 90 frames make up the 1.5 s, at 60 frames a second.
        Frames(90);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        EXPECT_NEAR(anim->time(), c.time, 0.02f);
    }
}

TEST_F(AnimationTest, PlayingTheClipAlreadyPlayingGoesOnAndAnotherClipStartsFromItsBeginning) {
    anim->clip = "Walk";
    anim->wrapMode = WrapMode::Loop;
    anim->Play();
    Frames(30);
    anim->Play();
    EXPECT_NEAR(anim->time(), 0.5f, 0.02f);
    // starts() tells a restart from a continuation: the second Play of Walk must not raise it.
    EXPECT_EQ(anim->starts(), 1);

    anim->clip = "Idle";
    anim->Play();
    EXPECT_EQ(anim->playing(), "Idle");
    EXPECT_FLOAT_EQ(anim->time(), 0);
    EXPECT_EQ(anim->starts(), 2);
}

TEST_F(AnimationTest, AnUnknownClipIsLoggedAndNothingPlays) {
    anim->clip = "Run";
    EXPECT_FALSE(anim->Play());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(Log::Lines().back(), "Animation on Walker: no clip \"Run\" to play");
}

TEST_F(AnimationTest, ClipsRunOnGameTime) {
    anim->clip = "Walk";
    anim->wrapMode = WrapMode::Once;
    anim->Play();
    // At time scale 0 the 120 frames pass without moving the clip, so even a Once clip does not
    // end.
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->time(), 0);
}

}  // namespace
}  // namespace drev::testing
