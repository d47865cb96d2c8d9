#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "game/gameplay/EdgeMarkers.h"
#include "game/gameplay/Enemies.h"
#include "scenes/GamePlay.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/LevelLayout.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

using scenes::CoverPiece;
using scenes::LevelLayout;

struct ModeRows {
    int mode;
    std::span<const scenes::LevelRow> rows;
};
const ModeRows kModes[] = {{1, scenes::Mode1Levels()}, {2, scenes::Mode2Levels()}, {3, scenes::Mode3Levels()}};

// A walkable map of the lanes in half units: a cell is open when a player of `radius` standing on it touches
// no obstacle.
class Ground {
public:
    static constexpr float kCell = 0.5f, kRadius = 0.5f;
    explicit Ground(const std::vector<CoverPiece>& obstacles) : open_(static_cast<std::size_t>(kW * kH), true) {
        for (int i = 0; i < kW; ++i)
            for (int j = 0; j < kH; ++j) {
                const Vec3 p = At(i, j);
                bool blocked = std::fabs(p.x) > scenes::kLaneHalfWidth - kRadius;
                for (const CoverPiece& o : obstacles)
                    blocked = blocked || (std::fabs(p.x - o.centre.x) < o.size.x / 2 + kRadius &&
                                          std::fabs(p.z - o.centre.z) < o.size.z / 2 + kRadius);
                open_[Index(i, j)] = !blocked;
            }
    }
    // The cells reached from `from` by steps to the eight neighbours.
    void Flood(Vec3 from) {
        reached_.assign(open_.size(), false);
        std::deque<std::pair<int, int>> todo{Cell(from)};
        if (!Open(todo.front().first, todo.front().second)) return;
        reached_[Index(todo.front().first, todo.front().second)] = true;
        while (!todo.empty()) {
            const auto [i, j] = todo.front();
            todo.pop_front();
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    // A diagonal step needs both of its sides open: no squeezing through a corner.
                    if (!Open(i + di, j + dj) || !Open(i + di, j) || !Open(i, j + dj)) continue;
                    if (reached_[Index(i + di, j + dj)]) continue;
                    reached_[Index(i + di, j + dj)] = true;
                    todo.emplace_back(i + di, j + dj);
                }
        }
    }
    // Whether the player gets within `reach` of `target`.
    bool Reaches(Vec3 target, float reach) const {
        for (int i = 0; i < kW; ++i)
            for (int j = 0; j < kH; ++j) {
                const Vec3 p = At(i, j);
                if (reached_[Index(i, j)] && std::hypot(p.x - target.x, p.z - target.z) <= reach) return true;
            }
        return false;
    }

private:
    static constexpr int kW = static_cast<int>(2 * scenes::kLaneHalfWidth / kCell) + 1;
    static constexpr int kH = static_cast<int>((scenes::kLaneFar - scenes::kLaneNear) / kCell) + 1;
    static Vec3 At(int i, int j) {
        return {-scenes::kLaneHalfWidth + kCell * static_cast<float>(i), 0,
                scenes::kLaneNear + kCell * static_cast<float>(j)};
    }
    static std::pair<int, int> Cell(Vec3 p) {
        return {static_cast<int>(std::lround((p.x + scenes::kLaneHalfWidth) / kCell)),
                static_cast<int>(std::lround((p.z - scenes::kLaneNear) / kCell))};
    }
    static std::size_t Index(int i, int j) { return static_cast<std::size_t>(j * kW + i); }
    bool Open(int i, int j) const { return i >= 0 && j >= 0 && i < kW && j < kH && open_[Index(i, j)]; }

    std::vector<bool> open_, reached_;
};

float Outside(const CoverPiece& p, Vec3 at) {
    const float dx = std::max(std::fabs(at.x - p.centre.x) - p.size.x / 2, 0.0f);
    const float dz = std::max(std::fabs(at.z - p.centre.z) - p.size.z / 2, 0.0f);
    return std::hypot(dx, dz);
}

// Every level of every mode leaves the player a way to everything the level holds: the goals, the pickups and
// each enemy, around the cover and whatever else is solid (the gate shut, the car, the debris), and nothing
// stands on the start or round an enemy.
TEST(LevelLayoutTest, EveryLevelLeavesAWayToItsGoalsPickupsAndEnemies) {
    for (const ModeRows& m : kModes)
        for (std::size_t i = 0; i < m.rows.size(); ++i) {
            const int level = static_cast<int>(i) + 1;
            SCOPED_TRACE("mode " + std::to_string(m.mode) + " level " + std::to_string(level));
            const LevelLayout layout = scenes::LayOutLevel(m.mode, level, m.rows[i].enemies);
            ASSERT_EQ(static_cast<int>(layout.enemies.size()), m.rows[i].enemies);
            std::vector<CoverPiece> solid = layout.cover;
            solid.push_back({scenes::kGate, {scenes::kGateWidth, 3, 0.5f}});
            solid.push_back({scenes::kCar, {2, 1.5f, 4.5f}});
            solid.push_back({scenes::kBombSite + Vec3{0, 0.5f, 4}, {4, 1, 1}});
            for (const CoverPiece& p : layout.cover) {
                EXPECT_GT(Outside(p, scenes::kPlayerStart), 3) << "cover on the start";
                EXPECT_LE(std::fabs(p.centre.x) + p.size.x / 2, scenes::kLaneHalfWidth);
                EXPECT_GE(p.centre.z - p.size.z / 2, scenes::kLaneNear);
                EXPECT_LE(p.centre.z + p.size.z / 2, scenes::kLaneFar);
                EXPECT_FLOAT_EQ(p.centre.y, p.size.y / 2) << "standing on the ground";
                for (const Vec3& e : layout.enemies) EXPECT_GE(Outside(p, e), 1) << "an enemy inside cover";
            }
            Ground ground(solid);
            ground.Flood(scenes::kPlayerStart);
            const std::tuple<const char*, Vec3, float> targets[] = {
                {"objective", scenes::kObjective, 1.5f},         {"charge", scenes::kBombPickup, 0.75f},
                {"bomb site", scenes::kBombSite, 0.5f},          {"gun pickup", scenes::kGunPickup, 0.75f},
                {"health pickup", scenes::kHealthPickup, 0.75f}, {"car", scenes::kCar, 1.75f},
            };
            for (const auto& [what, at, reach] : targets) EXPECT_TRUE(ground.Reaches(at, reach)) << what;
            for (const Vec3& e : layout.enemies)
                EXPECT_TRUE(ground.Reaches(e, 1.5f)) << "no way to the enemy at " << e.x << "," << e.z;
        }
}

std::set<std::tuple<float, float, float, float>> CoverSet(const LevelLayout& l) {
    std::set<std::tuple<float, float, float, float>> s;
    for (const CoverPiece& p : l.cover) s.insert({p.centre.x, p.centre.z, p.size.x, p.size.z});
    return s;
}

std::set<std::pair<float, float>> EnemySet(const LevelLayout& l) {
    std::set<std::pair<float, float>> s;
    for (const Vec3& e : l.enemies) s.insert({e.x, e.z});
    return s;
}

// Neighbours differ in their cover and in where their enemies stand, and share hardly a piece; the
// tutorial keeps its two blocks and its one soldier straight ahead.
TEST(LevelLayoutTest, NeighbouringLevelsDifferAndTheTutorialKeepsItsOwn) {
    for (const ModeRows& m : kModes)
        for (std::size_t i = 1; i < m.rows.size(); ++i) {
            const int level = static_cast<int>(i) + 1;
            SCOPED_TRACE("mode " + std::to_string(m.mode) + " levels " + std::to_string(level - 1) + " and " +
                         std::to_string(level));
            const LevelLayout a = scenes::LayOutLevel(m.mode, level - 1, m.rows[i - 1].enemies);
            const LevelLayout b = scenes::LayOutLevel(m.mode, level, m.rows[i].enemies);
            const auto ca = CoverSet(a), cb = CoverSet(b);
            std::vector<std::tuple<float, float, float, float>> shared;
            std::set_intersection(ca.begin(), ca.end(), cb.begin(), cb.end(), std::back_inserter(shared));
            EXPECT_LE(shared.size(), 1u) << "cover alike";
            EXPECT_NE(EnemySet(a), EnemySet(b));
            EXPECT_GE(b.cover.size(), 5u) << "a bare field";
        }
    const LevelLayout l2 = scenes::LayOutLevel(1, 2, 2), l3 = scenes::LayOutLevel(1, 3, 3),
                      l4 = scenes::LayOutLevel(1, 4, 3);
    EXPECT_NE(CoverSet(l2), CoverSet(l3));
    EXPECT_NE(CoverSet(l3), CoverSet(l4));
    EXPECT_NE(CoverSet(l2), CoverSet(l4));
    // The same level of another mode is another level.
    EXPECT_NE(CoverSet(scenes::LayOutLevel(1, 5, 4)), CoverSet(scenes::LayOutLevel(2, 5, 4)));

    const LevelLayout tutorial = scenes::LayOutLevel(1, 1, 1);
    ASSERT_EQ(tutorial.cover.size(), 2u);
    EXPECT_EQ(tutorial.cover[0].centre, (Vec3{-6, 1, -8}));
    EXPECT_EQ(tutorial.cover[1].centre, (Vec3{7, 1, 2}));
    EXPECT_EQ(tutorial.enemies, std::vector<Vec3>{(Vec3{0, 0, 12})});
}

// A layout comes from its level alone: whatever the engine's shared generator has given out before, and
// however often a level is laid out, it comes out the same.
TEST(LevelLayoutTest, ALevelsLayoutIgnoresTheSharedGenerator) {
    Random::InitState(1);
    const LevelLayout first = scenes::LayOutLevel(1, 37, 7);
    Random::InitState(99);
    for (int k = 0; k < 17; ++k) Random::value();
    const LevelLayout again = scenes::LayOutLevel(1, 37, 7);
    EXPECT_EQ(EnemySet(first), EnemySet(again));
    EXPECT_EQ(CoverSet(first), CoverSet(again));
    ASSERT_EQ(first.cover.size(), again.cover.size());
    for (std::size_t k = 0; k < first.cover.size(); ++k) EXPECT_EQ(first.cover[k].size, again.cover[k].size);
}

class LevelSceneTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        scenes::AddGamePlayScene(catalog);
        Start("GamePlay");
    }
};

// The scene builds each level's layout: its cover blocks, solid where the layout puts them, and its spawn
// points; the environments bring no cover of their own.
TEST_F(LevelSceneTest, EachLevelHoldsItsOwnCoverAndSpawnPoints) {
    auto& world = engine->world();
    for (int level : {1, 2, 3, 4, 21, 100}) {
        SCOPED_TRACE(level);
        const std::string name = "Mode1Level" + std::to_string(level);
        const auto row = scenes::Mode1Levels()[static_cast<std::size_t>(level - 1)];
        const LevelLayout layout = scenes::LayOutLevel(1, level, row.enemies);
        auto cover = world.FindPath(name + "/Cover");
        ASSERT_TRUE(cover);
        ASSERT_EQ(cover->children().size(), layout.cover.size());
        for (std::size_t k = 0; k < layout.cover.size(); ++k) {
            const auto& block = cover->children()[k];
            EXPECT_EQ(block->name(), "Cover" + std::to_string(k + 1));
            EXPECT_EQ(block->transform.position(), layout.cover[k].centre);
            EXPECT_EQ(block->transform.localScale(), layout.cover[k].size);
            ASSERT_TRUE(block->GetComponent<BoxCollider>());
            EXPECT_FALSE(block->GetComponent<BoxCollider>()->isTrigger);
        }
        auto spawner = world.FindPath(name + "/Spawner");
        ASSERT_TRUE(spawner);
        const auto& points = spawner->GetComponent<game::EnemySpawner>()->SpawnPositions;
        ASSERT_EQ(points.size(), layout.enemies.size());
        for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(points[k]->transform.position(), layout.enemies[k]);
    }
    // A tall glowing post over each goal: the objective's, the bomb site's; none where there is no goal.
    for (const auto& [level, has] : {std::pair{2, true}, std::pair{5, true}, std::pair{3, false}}) {
        auto beacon = world.FindPath("Mode1Level" + std::to_string(level) + "/Beacon");
        ASSERT_EQ(static_cast<bool>(beacon), has) << level;
        if (!has) continue;
        auto shape = beacon->GetComponent<Shape>();
        ASSERT_TRUE(shape);
        EXPECT_TRUE(shape->glow);
        EXPECT_GE(beacon->transform.localScale().y, 20);
        EXPECT_FALSE(beacon->GetComponent<BoxCollider>()) << "nothing to bump into";
        const Vec3 goal = level == 5 ? scenes::kBombSite : scenes::kObjective;
        EXPECT_FLOAT_EQ(beacon->transform.position().x, goal.x);
        EXPECT_FLOAT_EQ(beacon->transform.position().z, goal.z);
    }
    // The HUD has an arrow for every enemy of the most crowded level.
    auto markers = world.FindPath("Canvas/pnGamePlay/pnEdgeMarkers");
    ASSERT_TRUE(markers);
    std::size_t most = 0;
    for (const ModeRows& m : kModes)
        for (const auto& row : m.rows) most = std::max(most, static_cast<std::size_t>(row.enemies));
    EXPECT_EQ(markers->GetComponent<game::EdgeMarkers>()->arrows.size(), most);

    int places = 0;
    for (const auto& root : world.Roots()) {
        if (!root->name().starts_with("Env")) continue;
        ++places;
        for (const auto& child : root->children()) EXPECT_FALSE(child->name().starts_with("Cover")) << root->name();
    }
    EXPECT_EQ(places, 5);
}

}  // namespace
}  // namespace drev::testing
