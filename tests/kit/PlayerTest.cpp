/*
 * Checks the player: healing, the order of work within a frame, walking, jumping, looking and a
 * stopped clock. Input goes in through rig.input, a number of frames is run, and the result is
 * read from the player, its root object or its camera. The root carries position and yaw, while
 * pitch shows only in the camera. Joystick input stays in force until it is set again, so one call
 * drives many frames.
 */
#include <gtest/gtest.h>

#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

class PlayerTest : public ::testing::Test, public KitFixture {};

TEST_F(PlayerTest, HealNeverGoesAboveTheMaximumAndSkipsAPlayerBelowOne) {
    struct Case {
        float hp, amount, expected;
    };
    const Case cases[] = {
        {50, 30, 80},                                   // plain heal
        {90, 30, 100},                                  // capped at the maximum
        {100, 10, 100},                                 // already full
        {150, 10, 150},                                 // above the maximum (set by a script): not lowered
        {1, 10, 11},                                    // 1 is not below 1
        {0.99f, 10, 0.99f}, {0, 50, 0}, {50, -20, 50},  // a negative heal is no heal
    };
    // One player serves all the cases. Its hit points are overwritten before each heal, so no row
    // depends on the one before it.
    auto rig = kit::CreatePlayer({0, 0, 0});
    for (const Case& c : cases) {
        rig.player->hitPoints = c.hp;
        rig.player->Heal(c.amount, false);
        EXPECT_FLOAT_EQ(rig.player->hitPoints, c.expected) << "hp " << c.hp << " + " << c.amount;
    }
}

TEST_F(PlayerTest, TheGameStepRunsBeforeTheKitsOwnWorkEachFrame) {
    Ground();
    auto rig = kit::CreatePlayer({0, 0, 0});
    Frames(3);
    // Each frame the hook must see where the previous frame left the player: before this frame's walk.
    std::vector<float> seenZ;
    // The function holds references to locals of this test and runs on every later frame,
    // including the one for the crosshair at the end.
    hooks.playerStart = [&](kit::Player& p) {
        seenZ.push_back(p.transform().position().z);
        p.crosshairSize = 0.099f;  // the kit draws with what the game set in the same frame
        p.reticleColor = Color::red();
    };
    rig.input->SetJoystick(0, 1);
    std::vector<float> endZ;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        endZ.push_back(rig.root->transform.position().z);
    }
    // Has to come before the crosshair's frame below, which runs the hook once more and adds a
    // sixth entry.
    ASSERT_EQ(seenZ.size(), 5u);
    // Starts at 1 because seenZ[0] has no earlier endZ to match. Were the hook run after the walk,
    // seenZ[i] would equal endZ[i] instead.
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(seenZ[i], endZ[i - 1]) << "frame " << i;
    // Without real movement the comparisons above would hold for a player standing still, in
    // whatever order the steps ran.
    EXPECT_GT(endZ[4], endZ[0]);

    auto image = GameObject::Create("Crosshair");
    image->AddComponent<RectTransform>();
    auto cross = image->AddComponent<Image>();
    rig.camera->GetComponent<kit::CameraController>()->crosshair = cross;
    Frames(1);
    EXPECT_EQ(cross->color, Color::red());
    // 0.099 × 720 = 71.28, from the size the hook set in this same frame.
    EXPECT_NEAR(image->GetComponent<RectTransform>()->rect.width, 0.099f * 720, 1e-3);
}

TEST_F(PlayerTest, WalksWhereItFacesJumpsAndLands) {
    Ground();
    auto rig = kit::CreatePlayer({0, 0, 0}, 90);  // facing +x
    Frames(2);
    EXPECT_TRUE(rig.player->grounded());
    rig.input->SetJoystick(0, 1);
    Seconds(1);
    Vec3 p = rig.root->transform.position();
    // After one second the distance covered equals the speed in number; the tolerance leaves room
    // for getting up to speed.
    EXPECT_NEAR(p.x, rig.player->walkSpeed, 0.3f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(p.y, 0, 0.05f);

    rig.input->SetJoystick(0, 0);
    rig.input->PressJump();
    Frames(2);
    EXPECT_TRUE(rig.player->jumping());
    EXPECT_FALSE(rig.player->grounded());
    EXPECT_GT(rig.root->transform.position().y, 0.1f);
    Seconds(1);
    EXPECT_FALSE(rig.player->jumping());
    EXPECT_TRUE(rig.player->grounded());
    EXPECT_NEAR(rig.root->transform.position().y, 0, 0.05f);
}

TEST_F(PlayerTest, LookTurnsThePlayerAndPitchesTheCameraWithinLimits) {
    Ground();
    auto rig = kit::CreatePlayer({0, 0, 0});
    Frames(1);
    rig.input->AddLook(300, 0);  // 300 px × 0.1 × 2° = 60° to the right
    Frames(1);
    EXPECT_NEAR(rig.player->yaw(), 60, 1e-3);
    EXPECT_NEAR(rig.root->transform.forward().x, std::sin(60 * 3.14159265f / 180), 1e-4);
    // By the same scale this is 400°, far past any limit, and the sideways part is 0, so the yaw
    // stays as it was.
    rig.input->AddLook(0, -2000);  // far down: held at the limit
    Frames(1);
    EXPECT_FLOAT_EQ(rig.player->pitch(), rig.player->maxPitch);
    Vec3 view = rig.camera->transform.forward();
    // A y below -0.99 means more than about 82° down.
    EXPECT_LT(view.y, -0.99f) << "the camera looks down, the body stays upright";
    EXPECT_NEAR(rig.root->transform.forward().y, 0, 1e-5);
}

TEST_F(PlayerTest, NoMovementOrLookWhileGameTimeStandsStill) {
    Ground();
    auto rig = kit::CreatePlayer({0, 0, 0});
    Frames(2);
    engine->SetTimeScale(0);
    int hookCalls = 0;
    // Set after the two settling frames, so the count covers just the ten frames with time
    // stopped.
    hooks.playerStart = [&](kit::Player&) { ++hookCalls; };
    rig.input->SetJoystick(1, 1);
    Frames(10);
    EXPECT_EQ(hookCalls, 10) << "the game's step still runs";
    EXPECT_NEAR(rig.root->transform.position().x, 0, 1e-5);
}

}  // namespace
}  // namespace drev::testing
