/*
 * Checks the crosshair's response to what lies ahead of the camera, and text that types itself
 * letter by letter. The crosshair tests place walls and call the HUD step directly, so no frame is
 * needed between a change and its result. The typing tests start a run, advance the engine in
 * fixed frames and read the Text after each stretch.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/PlayerHud.h"
#include "game/menus/AutoType.h"
#include "kit/Rigs.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

class HudTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        Start();
        rig = kit::CreatePlayer({0, 0, 0}, 0);
        engine->Frame(1.0 / 60);
    }
    // A wall across the view whose near face is `distance` ahead of the camera.
    Ref<GameObject> Wall(float distance, const char* tag) {
        // The box is 1 deep and placed by its centre, hence the extra 0.5: with the eye at z 0, a
        // distance of 499 puts the centre at 499.5 and the near face at 499.
        float eye = Camera::main()->transform().position().z;
        auto o = GameObject::Create(tag);
        // Only "Flesh" becomes a tag; another string is just the object's name.
        if (std::string(tag) == "Flesh") o->SetTag("Flesh");
        o->transform.SetLocalPosition({0, 1.6f, eye + distance + 0.5f});
        o->AddComponent<BoxCollider>()->size = {40, 40, 1};
        return o;
    }
    kit::PlayerRig rig;
};

TEST_F(HudTest, CrosshairFollowsWhatTheCentreOfTheViewRestsOn) {
    kit::Player& p = *rig.player;
    p.crosshairSize = 0.3f;
    p.reticleColor = {0, 1, 0, 1};
    game::RunPlayerHudSteps(p);
    EXPECT_FLOAT_EQ(p.crosshairSize, 0.3f) << "nothing hit: unchanged";

    auto far = Wall(501, "Flesh");
    game::RunPlayerHudSteps(p);
    EXPECT_FLOAT_EQ(p.crosshairSize, 0.3f) << "501 units is out of reach";
    Destroy(far);
    engine->Frame(1.0 / 60);

    // Walls at 499 and 501 pin the reach between them.
    auto enemy = Wall(499, "Flesh");
    game::RunPlayerHudSteps(p);
    EXPECT_FLOAT_EQ(p.crosshairSize, 0.099f);
    EXPECT_EQ(p.reticleColor, (Color{1, 0, 0, 1}));

    // The enemy's wall still stands behind this one, so the nearest hit must decide.
    Wall(100, "Wall");
    game::RunPlayerHudSteps(p);
    EXPECT_FLOAT_EQ(p.crosshairSize, 0.055f) << "a wall in front of the enemy";
    EXPECT_EQ(p.reticleColor, (Color{1, 1, 1, 1}));
}

class AutoTypeTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        Start();
        auto o = GameObject::Create("typist");
        typist = o->AddComponent<game::AutoType>();
        text = o->AddComponent<Text>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(0.05);
    }
    Ref<game::AutoType> typist;
    Ref<Text> text;
};

// Frames of 0.05 s: one frame, then 0.2 s of game time, between two letters.
TEST_F(AutoTypeTest, LettersComeAFramePlusAPauseApartAndStopWithTime) {
    typist->typeText(text, "abc");
    EXPECT_EQ(text->text, "a") << "the first letter inside the call";
    // One frame plus 0.2 s is about five frames, so the second letter is checked for at four and
    // at six, clear of rounding.
    Frames(4);
    EXPECT_EQ(text->text, "a");
    Frames(2);
    EXPECT_EQ(text->text, "ab");
    Time::SetTimeScale(0);
    Frames(40);
    EXPECT_EQ(text->text, "ab") << "stopped game time stops the typing";
    Time::SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(text->text, "abc");
}

TEST_F(AutoTypeTest, ASecondMessageClearsTheTextAndBothGoOnTyping) {
    typist->typeText(text, "xyz");
    Frames(6);
    ASSERT_EQ(text->text, "xy");
    // The first run is not cancelled. Its pause after "y" began before the new run's pause after
    // "1", so "z" lands ahead of "2".
    typist->typeText(text, "12");
    EXPECT_EQ(text->text, "1");
    Frames(12);
    EXPECT_EQ(text->text, "1z2") << "the letters of both runs interleave";
}

}  // namespace
}  // namespace drev::testing
