/*
 * Checks how an enemy takes damage, dies, reports its death to the game and is finally put away.
 * Hits enter either through Enemy::ApplyDamage, at face value, or through a body part, which
 * scales them before the enemy loses hit points. Each test then compares hooks.calls, the shared
 * record of what the kit told the game, with the exact list expected, so a missing, repeated or
 * reordered call fails. The fixture is new for each test, so the record starts empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using kit::EnemyState;

class EnemyTest : public ::testing::Test, public KitFixture {};

TEST_F(EnemyTest, DiesOnceWhenHitPointsReachZeroAndCallsTheHooksInOrder) {
    Ground();
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0});
    auto& enemy = EnemyOf(o);
    auto& head = Part(o, "Head");
    Frames(1);

    // A hit on the enemy itself has no part factor: 100 - 60 leaves 40.
    enemy.ApplyDamage(60, {0, 1.6f, 5}, true, false, nullptr);
    EXPECT_FLOAT_EQ(enemy.hitPoints, 40);
    EXPECT_TRUE(hooks.calls.empty()) << "wounded, not dead";

    head.ApplyDamage(20, {0, 1.6f, 5}, true, false);  // factor 2: exactly the 40 left
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:Grunt", "head:Grunt"}));
    EXPECT_TRUE(enemy.dead());

    // Later hits come both through the head and straight to the enemy, since either path could
    // report a second death or push the hit points below zero.
    for (float more : {10.0f, 500.0f}) head.ApplyDamage(more, {0, 1.6f, 5}, true, false);
    enemy.ApplyDamage(50, {}, false, true, nullptr);
    EXPECT_EQ(hooks.calls.size(), 2u) << "damage to a dead enemy changes nothing";
    EXPECT_FLOAT_EQ(enemy.hitPoints, 0);
}

TEST_F(EnemyTest, ScriptedHitPointsAtZeroAreNotADeath) {
    auto o = kit::CreateEnemy("Stiff", {0, 0, 0});
    auto& enemy = EnemyOf(o);
    // Writing the field bypasses ApplyDamage, so no death has been reported. The hit that follows
    // must neither report one late nor take the value to -30.
    enemy.hitPoints = 0;
    enemy.ApplyDamage(30, {}, true, false, nullptr);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_FLOAT_EQ(enemy.hitPoints, 0);
}

TEST_F(EnemyTest, AHookThatThrowsIsLoggedAndTheHeadShotStillCounts) {
    // The recording hook notes the call before it runs this function, so "death:Grunt" is in the
    // list although the function throws. The "head:Grunt" after it shows that the exception did
    // not cut short the rest of the hit.
    hooks.death = [](kit::Enemy&) { throw MissingReferenceError("no counter in this scene"); };
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0});
    Part(o, "Head").ApplyDamage(1000, {0, 1.6f, 3}, true, false);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:Grunt", "head:Grunt"}));
    EXPECT_NE(std::find(Log::Lines().begin(), Log::Lines().end(),
                        "Error in kit hook OnEnemyDeath: no counter in this scene"),
              Log::Lines().end());
}

// The killing hit counts as a head-shot kill only when every condition holds.
TEST_F(EnemyTest, HeadShotKillRule) {
    struct Case {
        const char* what;
        bool fromPlayer;
        bool explosion;
        const char* part;
        // Copied to the part's headShotRegistered before the hit, as if an earlier shot had
        // already struck it.
        bool registeredBefore;
        float distance;
        bool headKill;
    };
    const Case cases[] = {
        {"player's shot to the head from 14.9", true, false, "Head", false, 14.9f, true},
        {"from exactly 15", true, false, "Head", false, 15.0f, false},
        {"from 3", true, false, "Head", false, 3.0f, true},
        {"not from the player", false, false, "Head", false, 5.0f, false},
        {"an explosion", true, true, "Head", false, 5.0f, false},
        {"on the torso", true, false, "Torso", false, 5.0f, false},
        {"on the legs", true, false, "Legs", false, 5.0f, false},
        {"head registered a head shot before", true, false, "Head", true, 5.0f, false},
    };
    Ground();
    // Names the enemies and sets them 3 apart along x. It goes up only after the name is made, so
    // "E0" stands at x = 0 and "E1" at x = 3.
    int n = 0;
    for (const Case& c : cases) {
        hooks.calls.clear();
        std::string name = "E" + std::to_string(n);
        auto o = kit::CreateEnemy(name, {static_cast<float>(n++) * 3, 0, 0});
        auto& part = Part(o, c.part);
        part.headShotRegistered = c.registeredBefore;
        // Measured from the part and not from the enemy's feet, so that the distance is the
        // table's own figure; 14.9 and 15 lie on either side of the limit.
        Vec3 attacker = part.transform().position() + Vec3{0, 0, -c.distance};
        part.ApplyDamage(1000, attacker, c.fromPlayer, c.explosion);
        // The hit kills in every case, so the death is always expected; only the head-shot call
        // after it depends on the rule.
        std::vector<std::string> expected{"death:" + name};
        if (c.headKill) expected.push_back("head:" + name);
        EXPECT_EQ(hooks.calls, expected) << c.what;
    }
}

TEST_F(EnemyTest, AHeadShotThatDoesNotKillRegistersSoTheKillingOneIsOrdinary) {
    auto o = kit::CreateEnemy("Tough", {0, 0, 0});
    auto& head = Part(o, "Head");
    // At 4 units a killing head shot would count by distance, so only the mark left by the first
    // hit can keep "head:Tough" out of the list.
    Vec3 near = head.transform().position() + Vec3{0, 0, -4};
    head.ApplyDamage(10, near, true, false);  // 20 of 100
    EXPECT_TRUE(head.headShotRegistered);
    EXPECT_FLOAT_EQ(EnemyOf(o).hitPoints, 80);
    EXPECT_TRUE(Started("headshot"));
    head.ApplyDamage(100, near, true, false);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:Tough"}));
}

TEST_F(EnemyTest, CorpseLiesForItsTimeThenStopsBeingFlesh) {
    Ground();
    kit::EnemyDef def;
    def.corpseTime = 2;
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0}, 0, def);
    Frames(1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Flesh").size(), 3u);
    EnemyOf(o).ApplyDamage(500, {}, true, false, nullptr);
    // 1.9 s is 114 frames and the 0.2 s below adds 12, so the two checks fall at 114 and 126
    // frames, on either side of the corpse time's 120.
    Seconds(1.9);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Flesh").size(), 3u) << "the body still lies there";
    Seconds(0.2);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Flesh").empty());
    EXPECT_EQ(hooks.calls.size(), 1u);
}

TEST_F(EnemyTest, CopiesOfATemplateDieOnTheirOwn) {
    auto tmpl = GameObject::CreateTemplate("Grunt");
    kit::BuildEnemy(*tmpl);
    auto a = Instantiate(*tmpl, {0, 0, 0}, Quat::identity());
    auto b = Instantiate(*tmpl, {5, 0, 0}, Quat::identity());
    // Only a is hit. If copies shared hit points or parts with each other or with the template, b
    // or the template would be dead too.
    Part(a, "Head").ApplyDamage(1000, {0, 1.6f, -3}, true, false);
    EXPECT_TRUE(EnemyOf(a).dead());
    EXPECT_FALSE(EnemyOf(b).dead());
    EXPECT_FALSE(tmpl->GetComponent<kit::Enemy>()->dead());
    EXPECT_EQ(EnemyOf(a).parts().size(), 3u);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:Grunt", "head:Grunt"}));
}

}  // namespace
}  // namespace drev::testing
