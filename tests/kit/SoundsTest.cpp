#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

class KitSounds : public ::testing::Test, public KitFixture {
public:
    long Count(const std::string& clip) const {
        const auto& started = engine->audio().started();
        return std::count(started.begin(), started.end(), clip);
    }
};

// A step each stride on the ground that is shown, through the camera's source (centred: the player's own);
// none in the air, none standing, none from a ground that names no sound.
TEST_F(KitSounds, FootstepsSoundOfTheGroundUnderfoot) {
    auto snow = Ground();
    snow->AddComponent<kit::Ground>()->footstepSound = "step-snow";
    auto rig = kit::CreatePlayer({0, 0, 0}, 90);
    Frames(2);
    rig.input->SetJoystick(0, 1);
    Seconds(2);  // 10 units at the kit's walking speed
    const long steps = Count("step-snow");
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 6);
    const auto& played = engine->audio().played();
    EXPECT_EQ(played.back().placement, (Placement{1, 0}));

    rig.input->SetJoystick(0, 0);
    Seconds(1);
    EXPECT_EQ(Count("step-snow"), steps) << "standing still";

    rig.input->SetJoystick(0, 1);
    rig.input->PressJump();
    Frames(2);
    const long takeOff = Count("step-snow");
    Frames(12);
    EXPECT_FALSE(rig.player->grounded());
    EXPECT_EQ(Count("step-snow"), takeOff) << "in the air";

    snow->GetComponent<kit::Ground>()->footstepSound.clear();
    Seconds(2);
    EXPECT_EQ(Count("step-snow"), takeOff) << "a ground with no sound";
}

// An enemy's shots, thuds and death are heard from where it stands: to the right of a player looking ahead.
TEST_F(KitSounds, AnEnemyIsHeardFromWhereItStands) {
    Ground();
    auto rig = kit::CreatePlayer({0, 0, 0}, 0);  // looking along +z: +x is on the right
    auto enemy = kit::CreateEnemy("Grunt", {8, 0, 0});
    Seconds(3);
    ASSERT_GT(Count("enemyshot"), 0) << "it has seen the player and fired";
    for (std::size_t i = 0; i < engine->audio().started().size(); ++i)
        EXPECT_GT(engine->audio().played()[i].placement.pan, 0.5f) << engine->audio().started()[i];
    const std::size_t shots = engine->audio().started().size();
    enemy->transform.SetPosition({20, 0, 0});  // it came near; now far
    EnemyOf(enemy).ApplyDamage(10, {0, 1.6f, 0}, true, false, nullptr);
    EnemyOf(enemy).ApplyDamage(500, {0, 1.6f, 0}, true, false, nullptr);
    const auto& started = engine->audio().started();
    const auto& played = engine->audio().played();
    std::vector<std::string> heard;
    for (std::size_t i = shots; i < started.size(); ++i) {
        heard.push_back(started[i]);
        EXPECT_GT(played[i].placement.pan, 0.9f) << started[i];
        EXPECT_LT(played[i].placement.gain, 0.5f) << started[i] << " is twenty units away";
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"hit", "hit", "death"}));
}

}  // namespace
}  // namespace drev::testing
