#pragma once

#include <array>
#include <span>

#include "engine/core/Math.h"
#include "kit/Defs.h"

// The shop's guns and the kit's own weapons, as data a designer edits without touching component code. The
// shop's panels and models and the gameplay scene's guns are built from the same table, so a gun's stat bars
// show the stats it fires with.

namespace drev::scenes {

struct ShopGun {
    const char* name;
    int price;  // coins
    float damage;
    float fireRate;  // shots per second
    int magazine;
    float range;
    kit::FireMode mode;
    Color color;
    bool spinningParts;  // a drum or barrels that turn on the model
};

// In item order: entry i is shop item index i, gun number i + 1.
std::span<const ShopGun> ShopGuns();

// What the stat bars measure against: a bar is full at these values.
constexpr float kMaxDamage = 160, kMaxFireRate = 20, kMaxMagazine = 200, kMaxRange = 500;

// The bar fills of a gun, in the order damage, rate of fire, magazine, range.
std::array<float, 4> StatFills(const ShopGun& gun);

// The shot a gun fires with, by its class as its numbers tell it: "shot-shotgun", "shot-sniper", "shot-mg",
// "shot-pistol" or "shot-rifle".
const char* ShotSoundOf(const ShopGun& gun);

// The kit's weapon definition of a shop gun.
kit::WeaponDef WeaponOf(const ShopGun& gun);

}  // namespace drev::scenes
