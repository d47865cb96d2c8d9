/*
 * Fires a real rifle at known targets and hurts the player from known places, then checks what the
 * screen and the world show for it. A shot goes from the weapon to HitMarks, which leaves a mark
 * where it landed, and to CombatHud, which marks hits on soldiers; damage to the player drives the
 * red edge and the mark that points to the shooter. The fixture wires both components to one
 * player rig, and most checks run in the frame after the event, before anything has faded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Shape.h"
#include "game/gameplay/CombatHud.h"
#include "game/gameplay/HitMarks.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using game::MarkKind;

// SetLook takes degrees, while std::atan2 gives radians.
constexpr float kRadToDeg = 180.0f / 3.14159265f;

// The player at the origin facing +z with a rifle, the marks of its shots and the HUD's hit marks and hurt
// edge. Ahead: a soldier 6 away, and to the right a steel plate and a wooden crate.
class HitFeedbackTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override {
        Ground()->AddComponent<Shape>();
        kit::WeaponDef rifle;
        // Ten shots a second leave 0.1 seconds between shots, the wait that ShootAt allows for.
        rifle.fireRate = 10;
        rifle.damage = 1;  // the soldier stands through every test
        // More than the 50 or so shots of the longest burst, so no reload interrupts it.
        rifle.bulletsPerClip = 100;
        rig = kit::CreatePlayer({0, 0, 0}, 0, {{0, "Rifle", rifle, true, 900}});
        kit::EnemyDef harmless;
        // The standing soldier does no damage and never moves, so the player is hurt only when a
        // test says so and the aim points stay right.
        harmless.attackDamage = 0;
        harmless.moveSpeed = 0;
        soldier = kit::CreateEnemy("Soldier", {0, 0, 6}, 180, harmless);
        plate = Block("Plate", {6, 1.6f, 6}, {2, 2, 0.2f});
        plate->AddComponent<Shape>()->material = "metal";
        crate = Block("Crate", {-6, 1.6f, 6}, {2, 2, 0.4f});
        crate->AddComponent<Shape>()->material = "wood_stock";

        auto feedback = GameObject::Create("HitFeedback");
        marks = feedback->AddComponent<game::HitMarks>();
        marks->weapons = rig.weapons;
        hud = feedback->AddComponent<game::CombatHud>();
        hud->weapons = rig.weapons;
        hud->player = rig.player;
        auto canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        hud->hitMark = GameObject::Create("HitMark", canvas);
        hud->hitMark->AddComponent<Image>();
        hud->headMark = GameObject::Create("HeadMark", canvas);
        hud->headMark->AddComponent<Image>();
        hud->hurtEdge = GameObject::Create("HurtEdge", canvas)->AddComponent<Image>();
        auto from = GameObject::Create("HurtFrom", canvas);
        // Adds a RectTransform only when the object has none yet.
        auto rect = from->GetComponent<RectTransform>();
        if (!rect) rect = from->AddComponent<RectTransform>();
        // A square of 140 around (640, 360), since 570 + 70 is 640 and 290 + 70 is 360. The
        // direction test measures its sides from this middle.
        rect->rect = {570, 290, 140, 140};
        hud->hurtFrom = from->AddComponent<Image>();
        Frames(1);
    }
    // One shot towards `at`, the frame it leaves in.
    void ShootAt(Vec3 at) {
        // Works out the look from the eye, not from the feet. Yaw 0 faces +z and 90 faces +x, so a
        // target 6 to the right and 6 ahead gives 45. Pitch counts downward as positive, hence the
        // minus sign.
        const Vec3 eye = rig.player->EyePosition(), d = at - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        rig.player->SetLook(std::atan2(d.x, d.z) * kRadToDeg, -std::atan2(d.y, flat) * kRadToDeg);
        Frames(6);  // a shot's time since the last
        rig.input->PressFire();
        // Just one frame, so callers see the marks and the HUD while the shot is fresh.
        Frames(1);
        ASSERT_TRUE(rig.weapon(0)->firedThisFrame());
    }

    kit::PlayerRig rig;
    Ref<GameObject> soldier, plate, crate;
    Ref<game::HitMarks> marks;
    Ref<game::CombatHud> hud;
};

TEST_F(HitFeedbackTest, AShotLeavesTheMarkOfWhatItHitWhereItLanded) {
    struct Case {
        const char* what;
        Vec3 aim;
        MarkKind kind;
    };
    const Case cases[] = {
        {"the ground", {0, 0, 3}, MarkKind::Dust},
        {"the soldier's body", {0, 1.1f, 6}, MarkKind::Flesh},
        {"the soldier's head", {0, 1.6f, 6}, MarkKind::Flesh},
        {"a steel plate", {6, 1.6f, 6}, MarkKind::Sparks},
        {"a wooden crate", {-6, 1.6f, 6}, MarkKind::Dust},
    };
    marks->lifetime = 100;  // every mark stays while the cases count them
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShootAt(c.aim);
        ASSERT_TRUE(rig.weapon(0)->lastHit());
        // The count grows by one with each case, so a shot that leaves two marks or none fails at
        // its own case.
        EXPECT_EQ(marks->showing(), ++shown) << "one more mark";
        EXPECT_EQ(marks->lastKind(), c.kind);
        EXPECT_LT(Vec3::Distance(marks->lastPoint(), rig.weapon(0)->lastHitPoint()), 1e-4f);
        // The aim points lie inside the targets while the shot stops at their surface. On the
        // crate it lands near (-5.8, 1.6, 5.8), about 0.28 from the aimed centre.
        EXPECT_LT(Vec3::Distance(marks->lastPoint(), c.aim), 0.4f) << "where the shot was aimed";
    }
    // Tagged metal sparks whatever it is drawn in.
    crate->SetTag("Metal");
    ShootAt({-6, 1.6f, 6});
    EXPECT_EQ(marks->lastKind(), MarkKind::Sparks);
    // Into the sky: nothing to mark.
    const int before = marks->showing();
    ShootAt({0, 50, 6});
    EXPECT_FALSE(rig.weapon(0)->lastHit());
    EXPECT_EQ(marks->showing(), before);
    // The marks on show were left with a lifetime of 100, so the shorter one has to apply to them
    // too, not just to new marks.
    marks->lifetime = 0.5f;
    Seconds(1);
    EXPECT_EQ(marks->showing(), 0) << "marks last a moment";
}

TEST_F(HitFeedbackTest, MarksAreCappedAndTheOldestMakesWay) {
    rig.player->SetLook(0, 60);  // at the ground
    rig.input->SetFireHeld(true);
    Seconds(5);  // some 50 shots at up to 10 a second, each mark lasting half a second
    rig.input->SetFireHeld(false);
    EXPECT_GE(rig.weapon(0)->shotsFired(), 40);
    EXPECT_LE(marks->made(), 32);
    // Ten shots a second for half a second makes 5, and one more for the frame in which marks
    // overlap.
    EXPECT_LE(marks->showing(), 6) << "half a second of shots";

    marks->lifetime = 100;
    // Forty marks against a cap of 32, with no frame in between, so none can expire and the later
    // ones have to reuse the oldest.
    for (int i = 0; i < 40; ++i) marks->Leave(MarkKind::Dust, {static_cast<float>(i), 0, 0}, Vec3::up());
    EXPECT_EQ(marks->made(), 32);
    EXPECT_EQ(marks->showing(), 32);
    EXPECT_EQ(marks->lastPoint(), (Vec3{39, 0, 0})) << "the newest took the oldest's place";
}

TEST_F(HitFeedbackTest, TheCrosshairMarksAHitOnASoldierAndAHeadShotItsOwnWay) {
    struct Case {
        const char* what;
        Vec3 aim;
        bool hit, head;
    };
    const Case cases[] = {
        {"the body", {0, 1.1f, 6}, true, false},
        {"the head", {0, 1.6f, 6}, false, true},
        {"the ground", {0, 0, 3}, false, false},
        {"the plate", {6, 1.6f, 6}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seconds(0.3);  // the last mark gone
        ShootAt(c.aim);
        EXPECT_EQ(hud->hitMark->activeSelf(), c.hit);
        EXPECT_EQ(hud->headMark->activeSelf(), c.head);
        Seconds(0.25);
        EXPECT_FALSE(hud->hitMark->activeSelf()) << "shown a fifth of a second";
        EXPECT_FALSE(hud->headMark->activeSelf());
    }
}

TEST_F(HitFeedbackTest, TheScreensEdgeFlushesRedWhenThePlayerIsHurtAndFades) {
    GameObject& edge = *hud->hurtEdge->gameObject();
    EXPECT_FALSE(edge.activeSelf());
    // A hit that costs nothing must not light the edge.
    rig.player->ApplyDamage(0);
    Frames(1);
    EXPECT_FALSE(edge.activeSelf()) << "nothing lost, nothing shown";

    rig.player->ApplyDamage(10);
    Frames(1);
    ASSERT_TRUE(edge.activeSelf());
    // The strength just after a hit without a known shooter; the fade below is measured against
    // it.
    const float fresh = hud->hurtEdge->color.a;
    EXPECT_GT(fresh, 0.7f);
    EXPECT_FALSE(hud->hurtEdge->raycastTarget) << "never takes a press";
    Seconds(0.3);
    EXPECT_LT(hud->hurtEdge->color.a, fresh * 0.6f);
    EXPECT_GT(hud->hurtEdge->color.a, 0);
    // With the 0.3 seconds before, 0.7 in all, by which time the edge must have switched itself
    // off.
    Seconds(0.4);
    EXPECT_FALSE(edge.activeSelf()) << "faded out";
}

// Where the shooter's mark sits, and how strongly, for a hit from each side of the player.
TEST_F(HitFeedbackTest, AHitMarksTheEdgeOfTheViewTowardTheShooterByItsCost) {
    GameObject& mark = *hud->hurtFrom->gameObject();
    EXPECT_FALSE(mark.activeSelf());
    auto centre = [&] { return mark.GetComponent<RectTransform>()->rect.center(); };
    struct Case {
        const char* side;
        float yaw;  // the player's
        Vec3 from;  // the shooter's eyes
        // A plain function pointer is enough, as the lambdas capture nothing. They read a view of
        // 1280 by 720 with y growing upward, so ahead is the top.
        bool (*where)(Vec2);
        // The number counts turns of 45 degrees clockwise from straight ahead, relative to the
        // look: a shooter at +x is 2 for a player facing +z and 0 for one turned 90. Facing -90, a
        // shooter at +z lies 90 to the right, which is 2 again.
        const char* sprite;  // the chevron's turn
    };
    const Case cases[] = {
        {"ahead", 0, {0, 1.6f, 12}, [](Vec2 c) { return c.y > 600 && std::fabs(c.x - 640) < 5; }, "hurt_from_0"},
        {"to the right",
         0,
         {12, 1.6f, 0},
         [](Vec2 c) { return c.x > 1150 && std::fabs(c.y - 360) < 5; },
         "hurt_from_2"},
        {"behind", 0, {0, 1.6f, -12}, [](Vec2 c) { return c.y < 120 && std::fabs(c.x - 640) < 5; }, "hurt_from_4"},
        {"to the left", 0, {-12, 1.6f, 0}, [](Vec2 c) { return c.x < 130; }, "hurt_from_6"},
        {"ahead-right", 0, {8, 1.6f, 8}, [](Vec2 c) { return c.x > 900 && c.y > 500; }, "hurt_from_1"},
        {"to the right, turned toward it", 90, {12, 1.6f, 0}, [](Vec2 c) { return c.y > 600; }, "hurt_from_0"},
        {"ahead, turned away to the left", -90, {0, 1.6f, 12}, [](Vec2 c) { return c.x > 1150; }, "hurt_from_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // Resets the hit points so that earlier cases do not add up.
        rig.player->hitPoints = 100;
        rig.player->SetLook(c.yaw, 0);
        rig.player->ApplyDamageFrom(10, c.from);
        Frames(1);
        ASSERT_TRUE(mark.activeSelf());
        EXPECT_TRUE(c.where(centre())) << centre().x << "," << centre().y;
        EXPECT_EQ(hud->hurtFrom->sprite, c.sprite);
        // The same 10 damage without a direction gives more than 0.7 in the test above.
        EXPECT_LT(hud->hurtEdge->color.a, 0.5f) << "the edge flushes less when the mark shows the side";
        EXPECT_FALSE(hud->hurtFrom->raycastTarget) << "never takes a press";
        Seconds(1.3);
        EXPECT_FALSE(mark.activeSelf()) << "gone once it has faded";
    }

    // A heavier hit shows a larger, stronger mark; a hit from no known shooter shows none.
    rig.player->SetLook(0, 0);
    // The player has 90 points left after the last case, enough to live through the hits of 4, 25
    // and 25 that follow.
    rig.player->ApplyDamageFrom(4, {12, 1.6f, 0});
    Frames(1);
    const float lightSide = mark.GetComponent<RectTransform>()->rect.width, lightAlpha = hud->hurtFrom->color.a;
    Seconds(1.3);
    rig.player->ApplyDamageFrom(25, {12, 1.6f, 0});
    Frames(1);
    EXPECT_GT(mark.GetComponent<RectTransform>()->rect.width, lightSide * 1.3f);
    EXPECT_GT(hud->hurtFrom->color.a, lightAlpha * 1.5f);
    // Compares the centre, so a mark that grew from a corner would fail.
    EXPECT_NEAR(centre().x, 640 + 540, 1) << "the same place, whatever its size";
    Seconds(1.3);
    rig.player->ApplyDamage(25);
    Frames(1);
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_TRUE(hud->hurtEdge->gameObject()->activeSelf()) << "the edge still flushes";
}

// A soldier's shot carries where it came from.
TEST_F(HitFeedbackTest, ASoldiersShotComesFromTheSoldier) {
    kit::EnemyDef sure;
    sure.hitChance = 1;
    sure.attackDamage = 5;
    sure.moveSpeed = 0;
    // Stands to the player's left and faces +x, straight at the player.
    kit::CreateEnemy("Shooter", {-10, 0, 0}, 90, sure);
    const int before = rig.player->hurts();
    Seconds(3);
    ASSERT_GT(rig.player->hurts(), before) << "the soldier fired on the player";
    ASSERT_TRUE(rig.player->lastHurtFrom().has_value());
    // The origin has to be near the shooter at x -10, not at the player or the harmless soldier,
    // both at x 0.
    EXPECT_LT(rig.player->lastHurtFrom()->x, -9);
    // Checks only where the mark sits, not whether it still shows, since the last hit may lie some
    // way back in the three seconds.
    EXPECT_LT(hud->hurtFrom->gameObject()->GetComponent<RectTransform>()->rect.center().x, 640)
        << "the mark on the left";
}

}  // namespace
}  // namespace drev::testing
