/*
 * Checks how the gun in view is posed and which model is on show. One test calls PoseAt directly
 * with hand-made states, so a cause can be tried without a scene or a clock. The fixture tests
 * build a player, a weapon manager and a view model, then step frames and compare what the view
 * reports with what the weapons did. Input is set before the frames that should act on it, and the
 * time stepped between checks places them inside or after a switch, a shot or a reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Shape.h"
#include "kit/ViewModel.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using kit::FireMode;
using kit::PoseAt;
using kit::ViewPose;
using kit::ViewState;

// The pose answers each cause on its own: a case sets one cause and checks what it does to the gun.
TEST(ViewPoseTest, EachCauseMovesTheGunItsOwnWay) {
    struct Case {
        const char* what;
        ViewState state;
        std::function<void(const ViewPose&)> check;
    };
    // Time stays at 0 so that the idle sway is the same in all cases. A sinceShot of 1e9 seconds
    // means the last shot is too long ago to leave any recoil, while 0 is the frame of the shot
    // itself.
    auto at = [](float walked, float walking, float sinceShot, float reload, float lowered) {
        ViewState s;
        s.time = 0;
        s.walked = walked;
        s.walking = walking;
        s.sinceShot = sinceShot;
        s.reload = reload;
        s.lowered = lowered;
        return s;
    };
    // Reload runs from 0 to 1 over one reload and lowered from 0 to 1 as the gun is put away. The
    // walked distances imply a stride cycle of 1.4 units: 0.35 is a quarter of it and 1.05 three
    // quarters, where the sideways swing has opposite signs.
    const Case cases[] = {
        {"at rest", at(0, 0, 1e9f, 0, 0),
         [](const ViewPose& p) {
             EXPECT_LT(p.offset.magnitude(), 0.005f);
             EXPECT_LT(p.turn.magnitude(), 1.0f);
         }},
        {"the frame of a shot: back and muzzle up", at(0, 0, 0, 0, 0),
         [](const ViewPose& p) {
             EXPECT_LT(p.offset.z, -0.05f);
             EXPECT_LT(p.turn.x, -5.0f);
         }},
        {"a fifth of a second after it: settled", at(0, 0, 0.2f, 0, 0),
         [](const ViewPose& p) {
             // The limits leave a trace of recoil, since it only has to be too small to notice:
             // under 0.002 back where the shot's frame had more than 0.05.
             EXPECT_GT(p.offset.z, -0.002f);
             EXPECT_GT(p.turn.x, -0.2f);
         }},
        {"half way through a reload: down and rolled", at(0, 0, 1e9f, 0.5f, 0),
         [](const ViewPose& p) {
             EXPECT_LT(p.offset.y, -0.08f);
             EXPECT_GT(p.turn.z, 25.0f);
         }},
        {"a reload's end: back in place", at(0, 0, 1e9f, 1, 0),
         [](const ViewPose& p) { EXPECT_LT(p.offset.magnitude(), 0.005f); }},
        {"lowered by a switch: out of view", at(0, 0, 1e9f, 0, 1),
         [](const ViewPose& p) {
             EXPECT_LT(p.offset.y, -0.3f);
             EXPECT_GT(p.turn.x, 30.0f);
         }},
        {"a quarter stride into a walk: to the side", at(0.35f, 1, 1e9f, 0, 0),
         [](const ViewPose& p) { EXPECT_GT(p.offset.x, 0.01f); }},
        {"three quarters: to the other side", at(1.05f, 1, 1e9f, 0, 0),
         [](const ViewPose& p) { EXPECT_LT(p.offset.x, -0.01f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(PoseAt(c.state));
    }
    // Standing still, the ground walked before does not move the gun.
    EXPECT_EQ(PoseAt(at(0.35f, 0, 1e9f, 0, 0)).offset, PoseAt(at(0, 0, 1e9f, 0, 0)).offset);
    // The idle sway moves it, a little, with time.
    ViewState later = at(0, 0, 1e9f, 0, 0);
    // Only the time differs from the rest pose, so a change in offset can come from nothing but
    // the sway. The 0.01 limit keeps it smaller than the swing of a walk.
    later.time = 1.3;
    const ViewPose swayed = PoseAt(later);
    EXPECT_NE(swayed.offset, PoseAt(at(0, 0, 1e9f, 0, 0)).offset);
    EXPECT_LT(swayed.offset.magnitude(), 0.01f);
}

// The player at the origin facing +z with fists (0, no model), a pistol (2) and a rifle (3), and the gun in
// hand under the camera: each model a body with a muzzle at its front.
class ViewModelTest : public ::testing::Test, public KitFixture {
protected:
    // The ground comes first so that the player has something to stand on. The view model hangs
    // under the camera and needs its weapons, player and models set before the first frame runs.
    void SetUp() override {
        Ground();
        kit::WeaponDef fists;
        fists.melee = true;
        fists.fireMode = FireMode::Semi;
        kit::WeaponDef pistol;
        pistol.fireMode = FireMode::Semi;
        pistol.fireRate = 4;
        pistol.bulletsPerClip = 3;
        pistol.reloadTime = 1;
        kit::WeaponDef rifle;
        rifle.fireRate = 10;
        rig = kit::CreatePlayer(
            {0, 0, 0}, 0,
            {{0, "Fists", fists, true, 0}, {2, "Pistol", pistol, true, 30}, {3, "Rifle", rifle, true, 90}});
        auto hands = GameObject::Create("ViewModel", rig.camera);
        view = hands->AddComponent<kit::ViewModel>();
        view->weapons = rig.weapons;
        view->player = rig.player;
        // The models are indexed by weapon position, so four entries cover 0 to 3. Entries 0 and 1
        // stay empty: the fists have no model and position 1 has no weapon.
        view->models.resize(4);
        for (int position : {2, 3}) {
            auto model = GameObject::Create("Model" + std::to_string(position), hands);
            model->AddComponent<Shape>();
            model->transform.SetLocalScale({0.05f, 0.08f, 0.3f});
            // The parent's scale applies to this offset: 0.5 along a model scaled to 0.3 puts the
            // muzzle 0.15 units ahead of the model's origin.
            GameObject::Create("Muzzle", model)->transform.SetLocalPosition({0, 0, 0.5f});
            view->models[static_cast<std::size_t>(position)] = model;
        }
        // This must be set before the first frame, when the manager takes its starting weapon in
        // hand; otherwise the fists at 0, the first carried weapon, would be there.
        rig.weapons->startPosition = 2;
        Frames(1);
    }
    // Valid for 2 and 3 only, as the other entries hold no model.
    bool Shown(int position) { return view->models[static_cast<std::size_t>(position)]->activeSelf(); }
    // The coroutine runs on the manager itself, so the switch lasts as long as the manager does.
    // The call returns at once and the frames stepped afterwards carry the switch out.
    void Select(int position) { rig.weapons->StartCoroutine(rig.weapons->SelectWeapon(position, false, false)); }

    kit::PlayerRig rig;
    Ref<kit::ViewModel> view;
};

TEST_F(ViewModelTest, TheModelInHandFollowsTheWeaponThroughASwitch) {
    EXPECT_EQ(view->shown(), 2);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3)) << "only the weapon in hand shows";
    // Both models were created under the view model, so this holds only if the one not in hand is
    // detached as well as hidden.
    EXPECT_FALSE(view->models[3]->IsChildOf(*rig.root)) << "what is put away does not ride on the player";

    Select(3);
    Seconds(0.15);
    EXPECT_EQ(view->shown(), 2) << "the pistol goes down first";
    // Sampled at 0.15 seconds and compared at 0.23, both within the lowering half of the switch.
    // By 0.33 the models have been exchanged, and by 0.63 the switch is over.
    const float goingDown = view->pose().offset.y;
    Seconds(0.08);
    EXPECT_LT(view->pose().offset.y, goingDown) << "lower and lower";
    Seconds(0.1);
    EXPECT_EQ(view->shown(), 3) << "the rifle comes up";
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(view->models[3]->IsChildOf(view->object()));
    Seconds(0.3);
    EXPECT_FALSE(rig.weapons->switching());
    EXPECT_GT(view->pose().offset.y, -0.01f) << "back in place";

    Select(0);
    Seconds(0.6);
    EXPECT_EQ(view->shown(), 0);
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(3)) << "bare fists show no gun";
}

TEST_F(ViewModelTest, RecoilAndFlashShowOnTheFrameOfAShotOnly) {
    auto enemy = kit::CreateEnemy("Target", {0, 0, 8}, 180);
    auto pistol = rig.weapon(2);
    // Half a second at 60 frames a second lets the view settle, so that restZ is taken from a gun
    // at rest.
    Frames(30);
    EXPECT_FALSE(view->flashing());
    const float restZ = view->pose().offset.z;

    rig.input->PressFire();
    Frames(1);
    // Asserted first, because the flash and recoil checks mean nothing if no shot left.
    ASSERT_EQ(pistol->shotsFired(), 1);
    EXPECT_TRUE(view->flashing()) << "the shot's frame";
    EXPECT_LT(view->pose().offset.z, restZ - 0.05f) << "kicked back";
    const Vec3 muzzle = view->models[2]->FindChild("Muzzle")->transform.position();
    EXPECT_LT(Vec3::Distance(view->flash->transform.position(), muzzle), 0.05f) << "at the muzzle";
    // The gun hangs under the camera, close to the line of fire, so the hit must be the enemy's
    // head and not the model.
    EXPECT_EQ(pistol->lastHit(), enemy->FindChild("Head")) << "the shot passes the gun in hand";

    Frames(1);
    EXPECT_FALSE(view->flashing()) << "the frame after";
    // With the frame before it this makes 21 frames, 0.35 seconds after the shot, well past the
    // fifth of a second in which the recoil settles.
    Frames(20);
    EXPECT_GT(view->pose().offset.z, restZ - 0.002f) << "the kick died away";

    // The last round starts a reload: a press meanwhile fires nothing and shows nothing.
    for (int i = 0; i < 2; ++i) {
        rig.input->PressFire();
        // Twenty frames are 0.33 seconds, longer than the 0.25 between shots at 4 a second, so the
        // next press can fire. After the last press only one frame passes, which keeps the checks
        // at the very start of the reload.
        Frames(i == 0 ? 20 : 1);
    }
    ASSERT_EQ(pistol->bulletsLeft, 0);
    ASSERT_TRUE(pistol->reloading());
    Frames(10);
    rig.input->PressFire();
    Frames(1);
    // The magazine's three rounds and no more: the press during the reload added none.
    EXPECT_EQ(pistol->shotsFired(), 3);
    EXPECT_FALSE(view->flashing());
    // 10, 1 and 19 frames add up to 30, half of the one-second reload, where the gun is lowest in
    // the pose test too.
    Frames(19);  // half the reload's second
    EXPECT_LT(view->pose().offset.y, -0.08f) << "down for the reload";
    Seconds(0.6);
    EXPECT_FALSE(pistol->reloading());
    EXPECT_GT(view->pose().offset.y, -0.01f) << "back up, reloaded";
}

}  // namespace
}  // namespace drev::testing
