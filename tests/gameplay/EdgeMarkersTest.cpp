#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/gameplay/BombCharge.h"
#include "game/gameplay/EdgeMarkers.h"
#include "game/gameplay/Objective.h"
#include "kit/Enemy.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using game::EdgeMarkers;

// The player at the origin facing +z; harmless soldiers ahead in view, far to the right and behind; the goal
// far to the left; three arrows and the goal's marker on a HUD that fills the screen.
class EdgeMarkersTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override {
        Ground();
        rig = kit::CreatePlayer({0, 0, 0}, 0);
        kit::EnemyDef harmless;
        harmless.attackDamage = 0;
        harmless.moveSpeed = 0;
        harmless.sightRange = 0;
        ahead = kit::CreateEnemy("Ahead", {0, 0, 12}, 180, harmless);
        right = kit::CreateEnemy("Right", {40, 0, 4}, 180, harmless);
        behind = kit::CreateEnemy("Behind", {0, 0, -15}, 0, harmless);
        goal = GameObject::Create("Objective");
        goal->transform.SetLocalPosition({-40, 1.5f, 6});
        goal->AddComponent<game::Objective>();

        auto canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto area = Element(canvas, "pnEdgeMarkers");
        area->GetComponent<RectTransform>()->anchor = Anchor::Stretch;
        markers = area->AddComponent<EdgeMarkers>();
        markers->area = area;
        for (int k = 0; k < 3; ++k) markers->arrows.push_back(Element(area, "imgArrow")->AddComponent<Image>());
        markers->goalMarker = Element(area, "imgGoal")->AddComponent<Image>();
        Frames(2);
    }
    Ref<GameObject> Element(Ref<GameObject> parent, const char* name) {
        auto o = GameObject::Create(name, parent);
        o->AddComponent<RectTransform>()->rect = {0, 0, 1280, 720};
        return o;
    }
    // An image's centre on the reference screen.
    static Vec2 Centre(const Ref<Image>& image) {
        const Rect r = image->GetComponent<RectTransform>()->rect;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    kit::PlayerRig rig;
    Ref<GameObject> ahead, right, behind, goal;
    Ref<EdgeMarkers> markers;
};

// An arrow for each soldier out of view, at the edge his way; none for the one in view; the goal's marker at
// the edge towards it, and over it once it comes into view.
TEST_F(EdgeMarkersTest, OffScreenEnemiesAndTheGoalGetArrowsAtTheEdgeTowardsThem) {
    const float inset = markers->inset;
    EXPECT_EQ(markers->enemiesMarked(), 2);
    const auto& arrows = markers->arrows;
    EXPECT_TRUE(arrows[0]->gameObject()->activeSelf());
    EXPECT_TRUE(arrows[1]->gameObject()->activeSelf());
    EXPECT_FALSE(arrows[2]->gameObject()->activeSelf()) << "the one in view takes none";
    // Scene order: the one to the right, then the one behind (the one ahead is skipped).
    EXPECT_NEAR(Centre(arrows[0]).x, 1280 - inset, 0.5f);
    EXPECT_EQ(arrows[0]->sprite, "edge_arrow_0");
    EXPECT_NEAR(Centre(arrows[1]).y, inset, 0.5f) << "behind: at the bottom edge";
    EXPECT_NEAR(Centre(arrows[1]).x, 640, 2);
    EXPECT_EQ(arrows[1]->sprite, "edge_arrow_12");

    EXPECT_FALSE(markers->goalInView());
    EXPECT_TRUE(markers->goalMarker->gameObject()->activeSelf());
    EXPECT_NEAR(Centre(markers->goalMarker).x, inset, 0.5f);
    EXPECT_EQ(markers->goalMarker->sprite, "edge_arrow_8");

    // Turned to the goal: over it, as a diamond; the soldier ahead is now off to the right.
    rig.player->SetLook(-81, 0);
    Frames(2);
    EXPECT_TRUE(markers->goalInView());
    EXPECT_EQ(markers->goalMarker->sprite, "goal_diamond");
    EXPECT_NEAR(Centre(markers->goalMarker).x, 640, 40);
    EXPECT_GT(Centre(markers->goalMarker).y, 360) << "over the goal, above the line of sight";
    EXPECT_EQ(markers->enemiesMarked(), 3);
}

// The dead take no arrow; a reached goal or a carried charge no marker; a charge still lying is the goal first.
TEST_F(EdgeMarkersTest, TheDeadAndReachedGoalsAreLeftUnmarkedAndALyingChargeComesFirst) {
    right->GetComponent<kit::Enemy>()->ApplyDamage(1000, {0, 1.6f, 0}, true, false, nullptr);
    behind->GetComponent<kit::Enemy>()->ApplyDamage(1000, {0, 1.6f, 0}, true, false, nullptr);
    Frames(2);
    EXPECT_EQ(markers->enemiesMarked(), 0);
    for (const auto& a : markers->arrows) EXPECT_FALSE(a->gameObject()->activeSelf());

    auto charge = GameObject::Create("_Time_Bomb");
    charge->transform.SetLocalPosition({40, 0, 6});
    charge->AddComponent<game::BombCharge>();
    Frames(1);
    EXPECT_EQ(markers->goalMarker->sprite, "edge_arrow_0") << "the charge, to the right";

    Destroy(charge);
    goal->GetComponent<game::Objective>()->reached = true;
    Frames(1);
    EXPECT_FALSE(markers->goalMarker->gameObject()->activeSelf());
}

// The sprite of each way: sixteen steps round from the right, anticlockwise.
TEST(EdgeArrowSprite, SixteenWaysRoundFromTheRight) {
    const struct {
        float dx, dy;
        const char* sprite;
    } cases[] = {{1, 0, "edge_arrow_0"},   {1, 1, "edge_arrow_2"},      {0, 1, "edge_arrow_4"},
                 {-1, 0, "edge_arrow_8"},  {0, -1, "edge_arrow_12"},    {1, -0.05f, "edge_arrow_0"},
                 {1, -1, "edge_arrow_14"}, {-1, -0.1f, "edge_arrow_8"}, {0.92f, 0.38f, "edge_arrow_1"}};
    for (const auto& c : cases) EXPECT_EQ(EdgeMarkers::ArrowSprite(c.dx, c.dy), c.sprite) << c.dx << "," << c.dy;
}

}  // namespace
}  // namespace drev::testing
