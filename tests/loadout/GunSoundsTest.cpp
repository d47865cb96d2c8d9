#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scenes/LoadoutGuns.h"

namespace drev::scenes {
namespace {

// Each shop gun fires with the shot of its class, read off its numbers; the names say what a player expects.
TEST(GunSounds, EveryShopGunFiresWithTheShotOfItsClass) {
    const std::map<std::string, std::string> expected = {
        {"Wasp P9", "shot-pistol"},         {"Orca Magnum", "shot-pistol"},
        {"Badger Shotgun", "shot-shotgun"}, {"Wolverine Auto Shotgun", "shot-shotgun"},
        {"Raven Sniper", "shot-sniper"},    {"Phantom Rail", "shot-sniper"},
        {"Mako Light MG", "shot-mg"},       {"Titan Heavy MG", "shot-mg"},
        {"Dragon Rotary", "shot-mg"},
    };
    std::map<std::string, int> classes;
    for (const ShopGun& gun : ShopGuns()) {
        const auto it = expected.find(gun.name);
        const std::string shot = it == expected.end() ? "shot-rifle" : it->second;
        EXPECT_EQ(ShotSoundOf(gun), shot) << gun.name;
        const kit::WeaponDef def = WeaponOf(gun);
        EXPECT_EQ(def.fireSound, ShotSoundOf(gun)) << gun.name;
        EXPECT_EQ(def.emptySound, "empty") << gun.name << ": not the interface's click";
        ++classes[def.fireSound];
    }
    EXPECT_EQ(classes.size(), 5u);
}

}  // namespace
}  // namespace drev::scenes
