#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using kit::EnemyState;

class EnemyMindTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override { Ground(); }
    static kit::EnemyDef SureShot() {
        kit::EnemyDef def;
        def.hitChance = 1;
        def.farHitShare = 1;  // as sure far off as near
        def.attackRange = 10;
        def.attackRate = 2;
        def.attackDamage = 5;
        return def;
    }
    float Gap(const Ref<GameObject>& a, const Ref<GameObject>& b) {
        Vec3 d = a->transform.position() - b->transform.position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(EnemyMindTest, StaysIdleUnseenThenChasesAndShootsThePlayer) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    auto wall = Block("Wall", {0, 1.5f, 15}, {10, 3, 1});
    auto far = kit::CreateEnemy("Far", {60, 0, 0}, 0, SureShot());  // beyond sight range, in the open
    auto o = kit::CreateEnemy("Grunt", {0, 0, 30}, 0, SureShot());  // behind the wall, looking away
    auto& enemy = EnemyOf(o);
    Seconds(2);
    EXPECT_EQ(enemy.state(), EnemyState::Idle);
    EXPECT_EQ(EnemyOf(far).state(), EnemyState::Idle);
    EXPECT_NEAR(Gap(o, rig.root), 30, 0.01f);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100);

    Destroy(wall);
    Frames(5);
    EXPECT_TRUE(enemy.seesPlayer());
    EXPECT_EQ(enemy.state(), EnemyState::Chase);
    Seconds(2);
    EXPECT_LT(Gap(o, rig.root), 30 - enemy.moveSpeed) << "turned round and walking";
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100) << "not yet within attack range";

    Seconds(6);
    EXPECT_EQ(enemy.state(), EnemyState::Attack);
    EXPECT_GE(Gap(o, rig.root), enemy.stopDistance - 0.05f) << "comes no closer than its stop distance";
    EXPECT_GT(enemy.shotsFired(), 0);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100 - 5.0f * static_cast<float>(enemy.shotsFired()));
    EXPECT_EQ(EnemyOf(far).state(), EnemyState::Idle);
}

TEST_F(EnemyMindTest, ADeadEnemyNeitherMovesNorShoots) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    auto o = kit::CreateEnemy("Grunt", {0, 0, 12}, 180, SureShot());
    auto& enemy = EnemyOf(o);
    Seconds(2);
    ASSERT_EQ(enemy.state(), EnemyState::Attack);
    enemy.ApplyDamage(1000, {}, true, false, nullptr);
    Vec3 at = o->transform.position();
    float hp = rig.player->hitPoints;
    int shots = enemy.shotsFired();
    Seconds(2);
    EXPECT_EQ(o->transform.position(), at);
    EXPECT_EQ(enemy.shotsFired(), shots);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, hp);
}

TEST_F(EnemyMindTest, ShotAtFromOutOfSightItComesLooking) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    Block("Wall", {0, 1.5f, 15}, {10, 3, 1});
    auto o = kit::CreateEnemy("Grunt", {0, 0, 30});
    Frames(2);
    EnemyOf(o).ApplyDamage(10, rig.player->EyePosition(), true, false, nullptr);
    Seconds(1);
    EXPECT_EQ(EnemyOf(o).state(), EnemyState::Chase);
    EXPECT_LT(Gap(o, rig.root), 29);
}

// Far from the player an enemy sweeps only every few frames, but covers the same ground.
TEST_F(EnemyMindTest, AFarEnemyStepsLessOftenButAsFar) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    std::vector<Ref<GameObject>> pair;
    for (int every : {1, 3}) {
        kit::EnemyDef def;
        def.farStepFrames = every;
        def.attackRate = 0;
        Vec3 post{every == 1 ? -4.0f : 4.0f, 0, 80};  // the same distance from the player
        pair.push_back(kit::CreateEnemy("Every" + std::to_string(every), post, 180, def));
    }
    Frames(2);
    for (auto& o : pair) EnemyOf(o).ApplyDamage(1, rig.player->EyePosition(), true, false, nullptr);
    Seconds(3);
    EXPECT_NEAR(Gap(pair[0], rig.root), std::hypot(4.0f, 80.0f) - 3 * EnemyOf(pair[0]).moveSpeed, 0.3f);
    EXPECT_NEAR(Gap(pair[1], rig.root), Gap(pair[0], rig.root), 0.3f);
}

// Fifty enemies come from one side. They reach the player and shoot it, and instead of piling up on the side
// they came from, those held up by the ones in front find their way round: the crowd ends up all round the
// player, and at rest, each waiting for a way to open rather than pushing every frame.
TEST_F(EnemyMindTest, ACrowdReachesThePlayerSpreadsRoundItAndAttacks) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    const float plenty = 1e6f;
    rig.player->hitPoints = plenty;
    kit::EnemyDef def;
    def.hitChance = 1;
    def.farHitShare = 1;
    def.holdDistance = 0;  // all the way up to the player, where the crowd has to share the room
    def.raiseTime = 0;     // a sight line opened for a moment between the others is a shot
    std::vector<Ref<GameObject>> crowd;
    for (int i = 0; i < 50; ++i)
        crowd.push_back(kit::CreateEnemy(
            "E" + std::to_string(i),
            {-9.0f + 2 * static_cast<float>(i % 10), 0, 20.0f + 2 * static_cast<float>(i / 10)}, 180, def));
    Frames(1);
    for (auto& o : crowd) EnemyOf(o).ApplyDamage(1, rig.player->EyePosition(), true, false, nullptr);
    Seconds(25);

    int shooters = 0, shots = 0;
    bool sides[8] = {};
    std::vector<Vec3> at;
    for (auto& o : crowd) {
        const Vec3 p = o->transform.position();
        EXPECT_LE(Gap(o, rig.root), 8) << o->name() << " is still on its way";
        const float bearing = std::atan2(p.x, p.z) + 3.14159265f;
        sides[static_cast<int>(bearing / (2 * 3.14159265f) * 8) % 8] = true;
        shooters += EnemyOf(o).shotsFired() > 0 ? 1 : 0;
        shots += EnemyOf(o).shotsFired();
        at.push_back(p);
    }
    EXPECT_GE(std::count(std::begin(sides), std::end(sides), true), 6) << "of the eight sides round the player";
    EXPECT_GE(shooters, 40);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, plenty - def.attackDamage * static_cast<float>(shots));

    Seconds(1);
    int moved = 0;
    for (std::size_t i = 0; i < crowd.size(); ++i)
        moved += Vec3::Distance(crowd[i]->transform.position(), at[i]) > 0.05f ? 1 : 0;
    EXPECT_LE(moved, 10) << "a settled crowd mostly stands";
}

// Walking into a wall it cannot get round, an enemy stops trying and waits; once the wall goes, it comes on.
TEST_F(EnemyMindTest, AnEnemyHeldUpByAWallGoesOnWhenTheWayClears) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    auto wall = Block("Wall", {0, 1.5f, 10}, {60, 3, 1});
    kit::EnemyDef def;
    def.attackRate = 0;
    def.holdDistance = 0;
    auto o = kit::CreateEnemy("Grunt", {0, 0, 20}, 180, def);
    auto& enemy = EnemyOf(o);
    Frames(1);
    enemy.ApplyDamage(1, rig.player->EyePosition(), true, false, nullptr);
    Seconds(3);
    EXPECT_TRUE(enemy.blocked());
    EXPECT_NEAR(o->transform.position().z, 10.5f + kit::EnemyBody{}.radius, 0.1f) << "stopped at the wall";
    EXPECT_EQ(enemy.state(), EnemyState::Chase);

    Destroy(wall);
    Seconds(def.blockedLongest * 1.5 + 10 / def.moveSpeed + 1);
    EXPECT_FALSE(enemy.blocked());
    EXPECT_NEAR(Gap(o, rig.root), def.stopDistance, 0.1f) << "came on to its stop distance";
}

// Sight rays are spread over frames: never more than the player's budget in one frame, yet every enemy in
// range gets its turn.
TEST_F(EnemyMindTest, SightChecksAreSharedOutAFewAFrame) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    const int kEnemies = 20;
    std::vector<Ref<GameObject>> ring;
    for (int i = 0; i < kEnemies; ++i) {
        float a = static_cast<float>(i) * 2 * 3.14159265f / kEnemies;
        kit::EnemyDef def;
        def.attackRate = 0;  // watching only
        def.moveSpeed = 0;
        ring.push_back(kit::CreateEnemy("E" + std::to_string(i), {20 * std::sin(a), 0, 20 * std::cos(a)}, 0, def));
    }
    auto seeing = [&] {
        int n = 0;
        for (auto& o : ring) n += EnemyOf(o).seesPlayer() ? 1 : 0;
        return n;
    };
    Frames(1);  // the enemies find the player and join its roster
    int frames = 0, most = 0;
    while (seeing() < kEnemies && frames < 30) {
        Frames(1);
        ++frames;
        most = std::max(most, rig.player->sight().lastRays());
        EXPECT_LE(rig.player->sight().lastRays(), rig.player->sightRaysPerFrame);
    }
    EXPECT_EQ(seeing(), kEnemies);
    EXPECT_EQ(most, rig.player->sightRaysPerFrame);
    EXPECT_GE(frames, kEnemies / rig.player->sightRaysPerFrame - 1) << "not all in one frame";
    EXPECT_LE(frames, kEnemies / rig.player->sightRaysPerFrame + 1);
}

}  // namespace
}  // namespace drev::testing
