/*
 * Holds the shop's gun table and derives from a row what its users need: four bar fills, a shot
 * sound or a kit weapon definition. WeaponOf takes its sound from ShotSoundOf and StatFills scales
 * through Fill, so both follow an edit to the table. Nothing here changes state, so the calls can
 * come in any order.
 */
#include "scenes/LoadoutGuns.h"

#include <algorithm>
#include <cmath>

namespace drev::scenes {

namespace {

using enum kit::FireMode;

// The first gun pays for itself after a few levels (five coins a kill); each later one asks for more play.
constexpr ShopGun kGuns[16] = {
    {"Wasp P9", 50, 30, 5, 15, 120, Semi, {0.35f, 0.35f, 0.38f, 1}, false},
    {"Kestrel SMG", 120, 18, 12, 30, 150, Auto, {0.25f, 0.28f, 0.22f, 1}, false},
    {"Hornet Carbine", 200, 28, 9, 30, 250, Auto, {0.45f, 0.38f, 0.28f, 1}, false},
    {"Badger Shotgun", 300, 70, 1.5f, 8, 40, Semi, {0.40f, 0.22f, 0.12f, 1}, false},
    {"Falcon Rifle", 450, 34, 8, 30, 300, Auto, {0.20f, 0.20f, 0.20f, 1}, false},
    {"Lynx Marksman", 600, 55, 3, 20, 400, Semi, {0.30f, 0.35f, 0.30f, 1}, false},
    {"Mako Light MG", 800, 30, 11, 100, 280, Auto, {0.28f, 0.30f, 0.34f, 1}, false},
    {"Orca Magnum", 1000, 80, 2, 6, 150, Semi, {0.60f, 0.60f, 0.62f, 1}, true},
    {"Raven Sniper", 1300, 120, 0.8f, 5, 500, Semi, {0.15f, 0.15f, 0.18f, 1}, false},
    {"Sable Assault", 1600, 38, 10, 35, 320, Auto, {0.48f, 0.42f, 0.30f, 1}, false},
    {"Tundra Battle Rifle", 2000, 48, 6, 25, 380, Auto, {0.85f, 0.87f, 0.90f, 1}, false},
    {"Wolverine Auto Shotgun", 2500, 65, 4, 12, 50, Auto, {0.35f, 0.18f, 0.10f, 1}, true},
    {"Cobra Heavy SMG", 3000, 32, 15, 40, 180, Auto, {0.20f, 0.40f, 0.20f, 1}, false},
    {"Titan Heavy MG", 3600, 45, 12, 150, 350, Auto, {0.30f, 0.30f, 0.25f, 1}, false},
    {"Phantom Rail", 4300, 160, 0.6f, 4, 500, Semi, {0.20f, 0.45f, 0.70f, 1}, false},
    {"Dragon Rotary", 5000, 40, 20, 200, 300, Auto, {0.70f, 0.25f, 0.10f, 1}, true},
};

// The floor of 0.05 leaves a sliver on the weakest stats: Phantom Rail's rate of 0.6 against 20
// gives 0.03 and shows as 0.05. Values above full stop at 1.
float Fill(float value, float full) { return std::clamp(value / full, 0.05f, 1.0f); }

}  // namespace

std::span<const ShopGun> ShopGuns() { return kGuns; }

std::array<float, 4> StatFills(const ShopGun& gun) {
    return {Fill(gun.damage, kMaxDamage), Fill(gun.fireRate, kMaxFireRate),
            Fill(static_cast<float>(gun.magazine), kMaxMagazine), Fill(gun.range, kMaxRange)};
}

const char* ShotSoundOf(const ShopGun& gun) {
    // The order decides the class: Badger Shotgun, semi-automatic with 8 rounds, and Raven Sniper,
    // with 5, would both pass the pistol test below if range and damage were not checked first.
    if (gun.range <= 60) return "shot-shotgun";
    if (gun.damage >= 100) return "shot-sniper";
    if (gun.magazine >= 100) return "shot-mg";
    if (gun.mode == kit::FireMode::Semi && gun.magazine <= 15) return "shot-pistol";
    return "shot-rifle";
}

kit::WeaponDef WeaponOf(const ShopGun& gun) {
    kit::WeaponDef def;
    def.damage = gun.damage;
    def.fireRate = gun.fireRate;
    def.bulletsPerClip = gun.magazine;
    def.range = gun.range;
    def.fireMode = gun.mode;
    // From 10 to 60 rounds the reload takes 1.5 seconds; Mako Light MG with 100 gets 3, Orca
    // Magnum with 6 gets 2.
    def.reloadTime = gun.magazine > 60 ? 3.0f : (gun.magazine < 10 ? 2.0f : 1.5f);
    def.fireSound = ShotSoundOf(gun);
    def.reloadSound = "reload";
    def.emptySound = "empty";
    return def;
}

}  // namespace drev::scenes
