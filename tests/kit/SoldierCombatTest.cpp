#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "kit/SoldierTuning.h"
#include "tests/kit/KitSupport.h"

// How the soldiers fight: how often they hit, when they fire, where they stand, cover, and the kinds the levels
// use.

namespace drev::testing {
namespace {

using kit::EnemyState;

class SoldierCombatTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override { Ground(); }
    static float Gap(const Ref<GameObject>& a, const Ref<GameObject>& b) {
        Vec3 d = a->transform.position() - b->transform.position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Whether a ray from the enemy's eyes reaches the player's body unhindered by the yard.
    static bool InView(const kit::Enemy& e, const kit::Player& p) {
        const Vec3 from = e.EyePosition(), to = p.BodyCentre();
        RaycastHit hit;
        if (!Physics::Raycast(Ray{from, (to - from) / Vec3::Distance(from, to)}, hit, Vec3::Distance(from, to)))
            return true;
        return hit.gameObject && (hit.gameObject->IsChildOf(p.object()) || hit.gameObject->tag() == "Flesh");
    }
};

TEST_F(SoldierCombatTest, TheChanceToHitFallsWithDistanceAndThePlayersPace) {
    const kit::EnemyDef d;  // 0.6 within 5, a quarter of it at 18; half of it lost at 5 units a second
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0}, 0, d);
    const struct {
        float distance, speed, chance;
    } cases[] = {
        {1, 0, 0.6f},     {5, 0, 0.6f}, {11.5f, 0, 0.375f}, {18, 0, 0.15f},  {40, 0, 0.15f},
        {5, 2.5f, 0.45f}, {5, 5, 0.3f}, {5, 12, 0.3f},      {18, 5, 0.075f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EnemyOf(o).HitChanceAt(c.distance, c.speed), c.chance, 1e-5f)
            << c.distance << " units off, the player at " << c.speed;
}

// The same soldier, the same number of shots: near, most hit a standing player; at his range, few do.
TEST_F(SoldierCombatTest, AFarSoldierMissesMostOfHisShots) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    int hits[2] = {};
    const float distances[2] = {4.5f, 17.5f};
    for (int k = 0; k < 2; ++k) {
        Random::InitState(11);
        rig.player->hitPoints = 1e6f;
        kit::EnemyDef def;
        def.attackRate = 10;
        def.holdDistance = 40;  // stands where he is
        auto o = kit::CreateEnemy("Grunt", {0, 0, distances[k]}, 180, def);
        Seconds(20);
        hits[k] = static_cast<int>(std::lround((1e6f - rig.player->hitPoints) / def.attackDamage));
        EXPECT_GT(EnemyOf(o).shotsFired(), 150);
        EXPECT_NEAR(static_cast<float>(hits[k]) / static_cast<float>(EnemyOf(o).shotsFired()),
                    EnemyOf(o).HitChanceAt(distances[k], 0), 0.08f);
        Destroy(o);
        Frames(1);
    }
    EXPECT_GT(hits[0], 3 * hits[1]);
}

// Seeing the player he stops at his hold distance, in the open, and raises the rifle before the first shot.
TEST_F(SoldierCombatTest, HeHoldsAtHisDistanceAndFiresOnceTheRifleIsUp) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    kit::EnemyDef def;
    def.attackRate = 5;
    auto o = kit::CreateEnemy("Grunt", {0, 0, 30}, 180, def);
    auto& enemy = EnemyOf(o);
    double aimedAt = -1;
    while (enemy.shotsFired() == 0 && Time::time() < 20) {
        Frames(1);
        if (enemy.aiming() && aimedAt < 0) aimedAt = Time::time();
    }
    ASSERT_GT(enemy.shotsFired(), 0);
    EXPECT_GE(enemy.lastShotTime() - aimedAt, def.raiseTime - 1e-6) << "not before the rifle is at the shoulder";
    Seconds(4);
    EXPECT_NEAR(Gap(o, rig.root), def.holdDistance, 0.3f) << "no nearer than his hold distance";
    EXPECT_EQ(enemy.state(), EnemyState::Attack);
}

// Hit in the open beside a wall, he runs behind it; from there he leans out, sees the player and fires, and
// ducks back.
TEST_F(SoldierCombatTest, HitHeTakesCoverThenLeansOutToFire) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    rig.player->hitPoints = 1e6f;
    Block("Wall", {0, 1.5f, 12}, {6, 3, 1});
    kit::EnemyDef def;
    def.attackRate = 4;
    auto o = kit::CreateEnemy("Grunt", {5, 0, 14}, 180, def);
    auto& enemy = EnemyOf(o);
    Seconds(1);
    ASSERT_TRUE(enemy.seesPlayer()) << "in the open to start with";
    const Vec3 start = o->transform.position();
    enemy.ApplyDamage(10, rig.player->EyePosition(), true, false, nullptr);
    Seconds(def.hideTime * 0.9);
    ASSERT_TRUE(enemy.inCover());
    EXPECT_LE(Vec3::Distance(enemy.coverPoint(), start), def.coverSearch + 0.01f) << "cover near him";
    EXPECT_LT(Vec3::Distance(o->transform.position(), enemy.coverPoint()), 0.5f);
    EXPECT_FALSE(InView(enemy, *rig.player)) << "the wall between them";
    const int before = enemy.shotsFired();

    bool leant = false, sawFromLean = false;
    for (int i = 0; i < 60 * 4 && !(leant && enemy.inCover()); ++i) {
        Frames(1);
        if (enemy.leaning()) {
            leant = true;
            sawFromLean = sawFromLean || enemy.seesPlayer();
        }
    }
    EXPECT_TRUE(leant);
    EXPECT_TRUE(sawFromLean);
    EXPECT_GT(enemy.shotsFired(), before) << "fired while out";
    EXPECT_TRUE(enemy.inCover()) << "and back behind the wall";
}

// The first level's soldier leaves the player alone until released; a hit releases him too.
TEST_F(SoldierCombatTest, AWaitingSoldierEngagesOnlyOnceReleasedOrHit) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    const kit::EnemyDef def = kit::SoldierTuning(kit::SoldierKind::Tutorial);
    auto released = kit::CreateEnemy("Released", {-3, 0, 10}, 180, def);
    auto hit = kit::CreateEnemy("Hit", {3, 0, 10}, 180, def);
    Seconds(3);
    for (auto* o : {&released, &hit}) {
        EXPECT_EQ(EnemyOf(*o).state(), EnemyState::Idle);
        EXPECT_FALSE(EnemyOf(*o).seesPlayer());
        EXPECT_EQ(EnemyOf(*o).shotsFired(), 0);
    }
    EnemyOf(released).Release();
    EnemyOf(hit).ApplyDamage(10, rig.player->EyePosition(), true, false, nullptr);
    Seconds(3);
    for (auto* o : {&released, &hit}) EXPECT_GT(EnemyOf(*o).shotsFired(), 0) << (*o)->name();
}

// A pinned level's soldier knows where the player is: one behind a house walks out until he sees him, far
// beyond an ordinary sight range, and fires from there without closing in.
TEST_F(SoldierCombatTest, APinnedLevelsSoldierFindsThePlayerAndFightsFromAfar) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    rig.player->hitPoints = 1e6f;
    Block("House", {0, 2, 64}, {8, 4, 4});
    const kit::EnemyDef def = kit::SoldierTuning(kit::SoldierKind::Pinned);
    ASSERT_GT(def.sightRange, kit::EnemyDef{}.sightRange);
    auto o = kit::CreateEnemy("Sniper", {1, 0, 70}, 180, def);
    Seconds(30);
    EXPECT_GT(EnemyOf(o).shotsFired(), 0);
    EXPECT_GT(Gap(o, rig.root), 55) << "he holds far off";
}

}  // namespace
}  // namespace drev::testing
