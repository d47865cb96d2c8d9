#include <gtest/gtest.h>

#include "game/gameplay/AmmoDisplay.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

// The player with a pistol of 5 rounds and 7 more in reserve (2), a rifle (3) and fists (0), and the HUD's
// read-out of the weapon in hand.
class AmmoDisplayTest : public ::testing::Test, public KitFixture {
protected:
    void SetUp() override {
        Ground();
        kit::WeaponDef fists;
        fists.melee = true;
        fists.fireMode = kit::FireMode::Semi;
        kit::WeaponDef pistol;
        pistol.fireMode = kit::FireMode::Semi;
        pistol.bulletsPerClip = 5;
        pistol.fireRate = 4;
        pistol.reloadTime = 1;
        kit::WeaponDef rifle;
        rifle.bulletsPerClip = 30;
        rig = kit::CreatePlayer(
            {0, 0, 0}, 0,
            {{0, "Fists", fists, true, 0}, {2, "Pistol", pistol, true, 7}, {3, "Rifle", rifle, true, 90}});
        auto hud = GameObject::Create("HUD");
        text = hud->AddComponent<Text>();
        auto display = hud->AddComponent<game::AmmoDisplay>();
        display->weapons = rig.weapons;
        display->ammoText = text;
        Frames(1);  // the manager's start puts the first carried weapon in hand
        rig.weapons->Equip(2);
        Frames(1);
    }
    // One press of fire, then long enough for the next shot (4 a second).
    void Shoot() {
        rig.input->PressFire();
        Frames(1);
    }

    kit::PlayerRig rig;
    Ref<Text> text;
};

TEST_F(AmmoDisplayTest, FollowsTheShotsAndReloadsOfTheWeaponInHand) {
    EXPECT_EQ(text->text, "5 / 7");
    Shoot();
    EXPECT_EQ(text->text, "4 / 7") << "in the frame of the shot";
    Frames(17);
    Shoot();
    EXPECT_EQ(text->text, "3 / 7");

    rig.input->PressReload();
    Frames(1);
    EXPECT_EQ(text->text, "3 / 7") << "nothing moves until the reload is done";
    Seconds(1);
    EXPECT_EQ(text->text, "5 / 5") << "two rounds from the reserve into the magazine";

    // Emptied, the magazine reloads by itself from what is left.
    for (int i = 0; i < 5; ++i) {
        Shoot();
        Frames(17);
    }
    EXPECT_EQ(text->text, "0 / 5");
    Seconds(1);
    EXPECT_EQ(text->text, "5 / 0");

    // Another weapon in hand shows its own rounds; a melee weapon has none to show.
    rig.weapons->Equip(3);
    Frames(1);
    EXPECT_EQ(text->text, "30 / 90");
    rig.weapons->Equip(0);
    Frames(1);
    EXPECT_EQ(text->text, "-");
    rig.weapons->Equip(-1);
    Frames(1);
    EXPECT_EQ(text->text, "-") << "empty hands";
}

}  // namespace
}  // namespace drev::testing
