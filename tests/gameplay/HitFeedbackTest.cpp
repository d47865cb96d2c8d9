/*
 * Fires shots from a rifle at a soldier, a plate, a crate, the ground and the sky, and checks what
 * they leave in the world and on the HUD. The fixture builds the scene anew for each test and
 * gives HitMarks and CombatHud the same weapons, so one trigger press feeds both. Tests read
 * marks, last hit and HUD objects right after the frame the shot leaves in, then let time run to
 * see them go. The hurt edge is tested without the weapon, by damaging the player directly.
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

constexpr float kRadToDeg = 180.0f / 3.14159265f;

// The player at the origin facing +z with a rifle, the marks of its shots and the HUD's hit marks and hurt
// edge. Ahead: a soldier 6 away, and to the right a steel plate and a wooden crate.
class HitFeedbackTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override {
        // No material is set here, and the tests expect dust from ground left that way.
        Ground()->AddComponent<Shape>();
        kit::WeaponDef rifle;
        rifle.fireRate = 10;
        rifle.damage = 1;  // the soldier stands through every test
        // Enough for the longest burst, some 50 shots, without emptying the clip.
        rifle.bulletsPerClip = 100;
        rig = kit::CreatePlayer({0, 0, 0}, 0, {{0, "Rifle", rifle, true, 900}});
        kit::EnemyDef harmless;
        // An enemy that neither moves nor hurts stays on the aim points at z 6, and the only
        // damage the player takes is what a test applies.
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
        // The components get a frame before a test looks: the hurt edge, for one, is expected to
        // be hidden from the start.
        Frames(1);
    }
    // One shot towards `at`, the frame it leaves in.
    void ShootAt(Vec3 at) {
        // Yaw 0 faces +z, hence atan2 of x over z: from an eye above the origin, the plate at x 6,
        // z 6 gives 45 degrees. Pitch is negated because a positive pitch looks down, as the 60
        // used for the ground in the burst test shows.
        const Vec3 eye = rig.player->EyePosition(), d = at - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        rig.player->SetLook(std::atan2(d.x, d.z) * kRadToDeg, -std::atan2(d.y, flat) * kRadToDeg);
        Frames(6);  // a shot's time since the last
        rig.input->PressFire();
        Frames(1);
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on even
        // if the shot never left. The flag holds for this frame alone and has to be read before
        // another one runs.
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
        EXPECT_EQ(marks->showing(), ++shown) << "one more mark";
        EXPECT_EQ(marks->lastKind(), c.kind);
        EXPECT_LT(Vec3::Distance(marks->lastPoint(), rig.weapon(0)->lastHitPoint()), 1e-4f);
        // Aim points lie inside the targets while marks sit on the surface. The crate is 0.4 deep
        // and seen at about 45 degrees, so the ray meets its face some 0.28 before the centre,
        // within the 0.4 allowed.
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
    // The shorter lifetime has to reach marks already left under the lifetime of 100, since all of
    // them must be gone a second later.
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
    // At least 40 shots but no more than 32 marks made: expired marks are used again. Half a
    // second at 10 shots a second shows 5 at once, and the limit of 6 allows for one on the
    // boundary.
    EXPECT_LE(marks->made(), 32);
    EXPECT_LE(marks->showing(), 6) << "half a second of shots";

    // With a lifetime of 100 none of the 40 marks expires during the loop, so once 32 are showing
    // each further one must replace another.
    marks->lifetime = 100;
    for (int i = 0; i < 40; ++i) marks->Leave(MarkKind::Dust, {static_cast<float>(i), 0, 0}, Vec3::up());
    EXPECT_EQ(marks->made(), 32);
    EXPECT_EQ(marks->showing(), 32);
    EXPECT_EQ(marks->lastPoint(), (Vec3{39, 0, 0})) << "the newest took the oldest's place";
}

TEST_F(HitFeedbackTest, TheCrosshairMarksAHitOnASoldierAndAHeadShotItsOwnWay) {
    struct Case {
        const char* what;
        Vec3 aim;
        // The two marks exclude each other: a head shot shows the head mark and leaves the
        // ordinary hit mark off.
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
    rig.player->ApplyDamage(0);
    Frames(1);
    EXPECT_FALSE(edge.activeSelf()) << "nothing lost, nothing shown";

    rig.player->ApplyDamage(10);
    // The HUD shows the loss in the frame after the damage, not inside ApplyDamage.
    Frames(1);
    ASSERT_TRUE(edge.activeSelf());
    const float fresh = hud->hurtEdge->color.a;
    EXPECT_GT(fresh, 0.7f);
    EXPECT_FALSE(hud->hurtEdge->raycastTarget) << "never takes a press";
    // These checks bound the fade from both sides: more than 40% of the alpha is gone after 0.3 s
    // but some is left, and by 0.7 s the object itself is switched off.
    Seconds(0.3);
    EXPECT_LT(hud->hurtEdge->color.a, fresh * 0.6f);
    EXPECT_GT(hud->hurtEdge->color.a, 0);
    Seconds(0.4);
    EXPECT_FALSE(edge.activeSelf()) << "faded out";
}

}  // namespace
}  // namespace drev::testing
