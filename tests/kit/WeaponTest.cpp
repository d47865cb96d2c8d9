/*
 * Checks the weapon rules through a whole player: magazine and reload, rate of fire and fire mode,
 * what a shot hits, and how the manager changes the weapon in hand. Presses go into the input,
 * stepping frames lets the weapon in hand act on them, and the tests then read its counters. Hold
 * puts a weapon in hand without the switching time, while Select runs the timed switch as a
 * coroutine. Most waits are chosen against two clocks, the time between shots and the length of a
 * switch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using kit::FireMode;

// The player at the origin facing +z, carrying fists (0), a pistol (2) and a rifle (3); positions 1 and 4
// are holes and the shotgun at 5 is not carried.
class WeaponTest : public ::testing::Test, public KitFixture {
protected:
    // The pistol's reserve of 3 is less than its magazine of 5, so a reload can only fill it
    // partly. The rifle keeps the default fire mode, which fires while the button is held.
    void SetUp() override {
        Ground();
        kit::WeaponDef fists;
        fists.melee = true;
        fists.fireMode = FireMode::Semi;
        fists.range = 2;
        kit::WeaponDef pistol;
        pistol.fireMode = FireMode::Semi;
        pistol.bulletsPerClip = 5;
        pistol.fireRate = 4;
        pistol.reloadTime = 1;
        pistol.emptySound = "click";
        kit::WeaponDef rifle;
        rifle.fireRate = 10;
        rifle.damage = 25;
        rifle.range = 50;
        kit::WeaponDef shotgun;
        rig = kit::CreatePlayer({0, 0, 0}, 0,
                                {{0, "Fists", fists, true, 0},
                                 {2, "Pistol", pistol, true, 3},
                                 {3, "Rifle", rifle, true, 90},
                                 {5, "Shotgun", shotgun, false, 10}});
        manager = rig.weapons;
        Frames(1);
    }
    void Select(int position) { manager->StartCoroutine(manager->SelectWeapon(position, false, false)); }
    // Equips at once, then steps a frame so that the weapon is ready before the test fires it.
    void Hold(int position) {
        manager->Equip(position);
        Frames(1);
    }
    bool Shown(int position) { return rig.weapon(position)->gameObject()->activeSelf(); }

    kit::PlayerRig rig;
    Ref<kit::WeaponManager> manager;
};

TEST_F(WeaponTest, MagazineReserveAndReloadBoundTheShots) {
    Hold(2);
    auto pistol = rig.weapon(2);
    auto press = [&] {
        rig.input->PressFire();
        Frames(18);  // 0.3 s: more than a shot's time at 4 a second
    };
    // Five presses empty the magazine of 5. The sixth falls inside the one-second reload, which
    // then brings in the 3 reserve rounds, so of the last four presses three fire, making 8, and
    // the fourth finds the gun empty and clicks.
    for (int i = 0; i < 5; ++i) press();
    EXPECT_EQ(pistol->shotsFired(), 5);
    EXPECT_EQ(pistol->bulletsLeft, 0);
    EXPECT_TRUE(pistol->reloading()) << "an emptied magazine reloads by itself";
    press();
    EXPECT_EQ(pistol->shotsFired(), 5) << "no shot while reloading";
    Seconds(1);
    EXPECT_FALSE(pistol->reloading());
    EXPECT_EQ(pistol->bulletsLeft, 3) << "the whole reserve, less than a magazine";
    EXPECT_EQ(pistol->ammo, 0);
    for (int i = 0; i < 4; ++i) press();
    EXPECT_EQ(pistol->shotsFired(), 8);
    EXPECT_FALSE(pistol->reloading()) << "nothing left to reload from";
    EXPECT_TRUE(Started("click"));
}

TEST_F(WeaponTest, RateOfFireAndFireMode) {
    Hold(3);
    auto rifle = rig.weapon(3);
    rig.input->SetFireHeld(true);
    Seconds(1);
    rig.input->SetFireHeld(false);
    // The first shot leaves at once, so the tenth comes at about 0.9 seconds and the eleventh at
    // about 1.0, right at the end of the wait; either count is correct.
    EXPECT_GE(rifle->shotsFired(), 10);
    EXPECT_LE(rifle->shotsFired(), 11) << "10 a second, held down";
    // Holds only while no reload has topped up the magazine, so it also shows that a shot costs
    // exactly one round.
    EXPECT_EQ(rifle->bulletsLeft + rifle->shotsFired(), rifle->bulletsPerClip);

    Hold(2);
    auto pistol = rig.weapon(2);
    EXPECT_FALSE(pistol->Fire()) << "a semi-automatic weapon needs a press";
    rig.input->SetFireHeld(true);
    Seconds(0.5);
    rig.input->SetFireHeld(false);
    EXPECT_EQ(pistol->shotsFired(), 0) << "holding the button is not pressing it";
    // The press is set and Fire called directly, with no frame between, so that the return values
    // can be checked one by one. At 4 shots a second the second call comes far too early.
    rig.input->firePressed = true;
    EXPECT_TRUE(pistol->Fire());
    EXPECT_FALSE(pistol->Fire()) << "within a shot's time";
    Frames(1);
    EXPECT_FALSE(rig.input->firePressed) << "the weapon used up the frame's press";
    EXPECT_FALSE(rifle->Fire()) << "only the weapon in hand fires";
}

TEST_F(WeaponTest, ShotsHitTheFirstThingOnTheViewsCentreLineWithThePartsFactor) {
    auto enemy = kit::CreateEnemy("Target", {0, 0, 10}, 180);
    Hold(3);
    auto rifle = rig.weapon(3);
    auto shoot = [&](float pitch) {
        rig.player->SetLook(0, pitch);
        rig.input->PressFire();
        // Ten frames are 0.17 seconds, longer than the rifle's 0.1 between shots, so the next call
        // can fire.
        Frames(10);
    };
    shoot(0);  // level with the eyes: the head
    EXPECT_FLOAT_EQ(EnemyOf(enemy).hitPoints, 50);
    EXPECT_EQ(rifle->lastHit(), enemy->FindChild("Head"));
    // The eyes are at 1.6 and the target point at 0.4, ten units ahead: a drop of 1.2, or about
    // 6.8 degrees, with positive pitch looking down. The leg shot takes 15 of the rifle's 25
    // damage, a factor of 0.6.
    shoot(std::atan2(1.6f - 0.4f, 10.0f) * 180 / 3.14159265f);  // the legs
    EXPECT_FLOAT_EQ(EnemyOf(enemy).hitPoints, 35);

    // The wall reaches up to 2.5 and stands halfway to the enemy, so it blocks the level line at
    // 1.6. The enemy's unchanged hit points show that the shot stops there.
    auto wall = Block("Wall", {0, 1, 5}, {4, 3, 0.5f});
    shoot(0);
    EXPECT_EQ(rifle->lastHit(), wall);
    EXPECT_FLOAT_EQ(EnemyOf(enemy).hitPoints, 35);
    Destroy(wall);
    enemy->transform.SetLocalPosition({0, 0, 60});  // beyond the rifle's 50
    // The frames let the wall's removal and the enemy's move take effect before the next ray is
    // cast.
    Frames(2);
    shoot(0);
    EXPECT_FALSE(rifle->lastHit());
    EXPECT_FLOAT_EQ(EnemyOf(enemy).hitPoints, 35);
}

TEST_F(WeaponTest, SelectingSwitchesOnlyToCarriedWeaponsAndTakesTheSwitchingTime) {
    ASSERT_EQ(manager->currentWeapon(), 0) << "the first carried weapon is in hand at start";
    for (int position : {5, 1, 40, -1}) {  // not carried, holes, out of the order
        Select(position);
        // The refusal must be immediate, since the switch would otherwise lower the weapon in hand
        // for nothing. The half second below catches a change that comes late.
        EXPECT_FALSE(manager->switching()) << position;
    }
    Frames(30);
    EXPECT_EQ(manager->currentWeapon(), 0);

    Select(3);
    EXPECT_TRUE(manager->switching());
    // The weapons are exchanged somewhere between 0.2 and 0.3 seconds, and the switch is over by
    // 0.55. In between, the new weapon is current and visible but not yet in hand.
    Seconds(0.2);
    EXPECT_EQ(manager->currentWeapon(), 0) << "still putting the fists away";
    Seconds(0.1);
    EXPECT_EQ(manager->currentWeapon(), 3);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(rig.weapon(3)->inHand()) << "not ready until the switch is over";
    Seconds(0.25);
    EXPECT_FALSE(manager->switching());
    EXPECT_TRUE(rig.weapon(3)->inHand());
}

TEST_F(WeaponTest, AnOverlappingSwitchTakesOver) {
    // A loader that starts a switch and is gone before it ends, then a second switch while the first runs.
    auto loader = GameObject::Create("Loader");
    auto probe = loader->AddComponent<Recorder>();
    // Started on the loader's component and not on the manager, so this switch depends on an
    // object that is destroyed 0.1 seconds in. The manager must not stay stuck in switching
    // because of it.
    probe->StartCoroutine(manager->SelectWeapon(2, false, false));
    Seconds(0.1);
    Destroy(loader);
    Select(3);
    Seconds(0.35);
    EXPECT_EQ(manager->currentWeapon(), 3);
    EXPECT_FALSE(Shown(2));
    Seconds(0.3);
    EXPECT_FALSE(manager->switching());
    EXPECT_TRUE(rig.weapon(3)->inHand());

    Select(2);
    Seconds(0.1);
    // At 0.1 seconds the rifle has not been exchanged yet, so the request names the current
    // weapon. It must still run, or the earlier switch would go on to the pistol.
    Select(3);  // changed its mind: back to the one still in hand
    Seconds(0.7);
    EXPECT_EQ(manager->currentWeapon(), 3);
    EXPECT_TRUE(rig.weapon(3)->inHand());
}

TEST_F(WeaponTest, WeaponControlCyclesCarriedWeaponsSkippingHoles) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        rig.input->NextWeapon();
        // Longer than a whole switch, so a step starts only after the one before it has ended.
        Seconds(0.6);
        seen.push_back(manager->currentWeapon());
    }
    // From 0 the steps skip the hole at 1, then pass 4 and the shotgun at 5, which is not carried,
    // and wrap round to 0.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 0, 2}));
    rig.input->PreviousWeapon();
    Seconds(0.6);
    EXPECT_EQ(manager->currentWeapon(), 0);
    rig.weapon(5)->haveWeapon = true;  // picked up
    rig.input->PreviousWeapon();
    Seconds(0.6);
    // Going back from 0 wraps to the far end, and position 5 now counts because whether a weapon
    // is carried is read at the time of the step.
    EXPECT_EQ(manager->currentWeapon(), 5);
}

TEST_F(WeaponTest, AWeaponTakenAwayInHandGivesWayToACarriedOne) {
    Hold(2);
    rig.weapon(2)->haveWeapon = false;  // the loadout says it was never bought
    // A single frame is enough: a weapon that is gone is replaced without the switching time.
    Frames(1);
    EXPECT_EQ(manager->currentWeapon(), 3);
    EXPECT_TRUE(Shown(3));
    for (int p : {0, 3}) rig.weapon(p)->haveWeapon = false;
    Frames(1);
    // The fists are a weapon like the others, so with them gone too and the shotgun not carried,
    // there is nothing to fall back on and the position is -1.
    EXPECT_EQ(manager->currentWeapon(), -1) << "empty hands";
    rig.input->PressFire();
    Frames(1);
    // A press left standing would fire the next weapon taken in hand.
    EXPECT_FALSE(rig.input->firePressed) << "a press with nothing in hand is dropped";
}

// The game's auto-fire rule: at the start of the weapon's update, a centre ray on flesh presses fire and
// fires; the kit's own rules decide whether a shot leaves.
TEST_F(WeaponTest, TheWeaponHookRunsFirstAndCanFire) {
    auto enemy = kit::CreateEnemy("Target", {0, 0, 10}, 180);
    Hold(2);
    std::vector<std::string> updated;
    hooks.weaponStart = [&](kit::Weapon& w) {
        updated.push_back(w.name());
        RaycastHit hit;
        Ray ray = Camera::main()->ViewportPointToRay({0.5f, 0.5f, 0});
        if (Physics::Raycast(ray, hit, 500) && hit.gameObject->tag() == "Flesh") {
            // Fire needs a press for a semi-automatic weapon, so the hook supplies one on every
            // frame in which the ray meets flesh.
            rig.input->firePressed = true;
            w.Fire();
        }
    };
    // Three frames last 0.05 seconds, well within the pistol's 0.25 between shots, so the hook
    // asks three times and one shot leaves.
    Frames(3);
    EXPECT_EQ(updated, (std::vector<std::string>(3, "Pistol"))) << "only the weapon in hand updates";
    EXPECT_EQ(rig.weapon(2)->shotsFired(), 1) << "one shot: the rate of fire holds the others";
    EXPECT_FALSE(rig.input->firePressed);
    EXPECT_LT(EnemyOf(enemy).hitPoints, 100);
    rig.player->SetLook(90, 0);  // away from the enemy
    // Long enough for four more shots, so the unchanged count shows that the hook stops pressing
    // once the ray no longer meets flesh.
    Seconds(1);
    EXPECT_EQ(rig.weapon(2)->shotsFired(), 1);
}

}  // namespace
}  // namespace drev::testing
