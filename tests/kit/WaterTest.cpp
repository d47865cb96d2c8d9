/*
 * Checks what makes a water zone splash: a player who enters it from the air, and nothing else. A
 * splash is looked for in several places at once, namely the hook calls, the splash object, the
 * started sounds and the zone's own count, so that they cannot drift apart. Players and other
 * bodies are moved by stepping frames, and the zone reacts to them as they enter.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

// Pools on level ground: the water from x = 4 to 10, up to 1 unit deep, one lane per pool.
class WaterTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override { Ground(); }
    // The box is centred at x 7 and y 0.5 with a size of 6 by 1 by 6, so it also reaches 3 units
    // to either side of z.
    Ref<kit::WaterZone> Pool(float z) {
        return kit::CreateWaterZone("Pool", {7, 0.5f, z}, {6, 1, 6})->GetComponent<kit::WaterZone>();
    }
};

TEST_F(WaterTest, OnlyAPlayerInTheAirSplashes) {
    enum class Way { JumpIn, DropIn, WalkIn };
    struct Case {
        const char* what;
        Way way;
        bool splash;
    };
    float lane = 0;
    for (Case c : {Case{"jumping in from the edge", Way::JumpIn, true},
                   Case{"dropping in off the ground, not jumping", Way::DropIn, true},
                   Case{"walking in on the ground", Way::WalkIn, false}}) {
        SCOPED_TRACE(c.what);
        hooks.calls.clear();
        // The hook calls and the audio state belong to the fixture and outlive a case, so both are
        // cleared or an earlier splash would count again.
        engine->audio() = AudioState{};
        auto zone = Pool(lane);
        auto rig = kit::CreatePlayer({2.5f, 0, lane}, 90);  // at the edge, facing the water
        Frames(3);
        ASSERT_TRUE(rig.player->grounded());
        switch (c.way) {
            case Way::JumpIn:
                rig.player->Jump();
                // The jump gets one frame to begin before the stick moves the player, who must
                // leave the ground ahead of the water's edge.
                Frames(1);
                ASSERT_TRUE(rig.player->jumping());
                rig.input->SetJoystick(0, 1);
                break;
            case Way::DropIn:
                // Two units up over the middle of the pool, the player is in the air without a
                // jump, which shows that being airborne is what counts.
                rig.player->Teleport({7, 2, lane});
                ASSERT_FALSE(rig.player->jumping());
                ASSERT_FALSE(rig.player->grounded());
                break;
            case Way::WalkIn: rig.input->SetJoystick(0, 1); break;
        }
        // At 5 units a second this covers about 4 units, from x 2.5 to about 6.5, past the edge at
        // 4.
        Seconds(0.8);
        EXPECT_GT(rig.root->transform.position().x, 4.5f) << "in the water";
        EXPECT_EQ(hooks.calls, c.splash ? std::vector<std::string>{"water"} : std::vector<std::string>{});
        EXPECT_EQ(zone->splash->activeSelf(), c.splash);
        EXPECT_EQ(Started("splash"), c.splash);
        EXPECT_EQ(zone->splashes(), c.splash ? 1 : 0);
        Destroy(rig.root);
        Frames(1);
        // The old pool stays in the scene. Lanes 20 apart leave 14 units between pools 6 wide, so
        // a player meets only its own.
        lane += 20;
    }
}

TEST_F(WaterTest, EnemiesAndOtherThingsFallingInChangeNothing) {
    auto zone = Pool(0);
    // A real player exists but stands far from the pool, so a splash could only come from the
    // things falling in.
    kit::CreatePlayer({-20, 0, 0});
    auto enemy = kit::CreateEnemy("Grunt", {7, 3, 0});  // drops in
    auto ball = GameObject::Create("Ball");
    ball->transform.SetLocalPosition({6, 3, 1});
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    ball->AddComponent<Rigidbody>();
    auto impostor = GameObject::Create("Impostor");  // tagged like the player, but no player
    impostor->SetTag("Player");
    impostor->transform.SetLocalPosition({8, 3, -1});
    impostor->AddComponent<SphereCollider>()->radius = 0.3f;
    impostor->AddComponent<Rigidbody>();
    Seconds(1);
    ASSERT_LT(enemy->transform.position().y, 0.5f) << "the enemy is in the water";
    // The water's surface is at 1, so the ball's centre is below it; without this check a ball
    // that missed the pool would pass.
    ASSERT_LT(ball->transform.position().y, 1.0f);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_FALSE(zone->splash->activeSelf());
    EXPECT_FALSE(Started("splash"));
    EXPECT_NE(std::find(Log::Lines().begin(), Log::Lines().end(),
                        "WaterZone Pool: Impostor is tagged Player but has no Player"),
              Log::Lines().end());
}

}  // namespace
}  // namespace drev::testing
