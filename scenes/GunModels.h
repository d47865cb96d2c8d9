#pragma once

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "scenes/LoadoutGuns.h"

namespace drev::scenes {

// What a gun is, read off its stats: it decides the parts its model is built from.
enum class GunKind { Pistol, Smg, Rifle, Shotgun, Sniper, MachineGun };

GunKind KindOf(const ShopGun& gun);
const char* KindName(GunKind kind);

// The look of shop gun `index` (ShopGuns() order), built from parts under `parent`: centred on the parent,
// barrel along +x, a rifle about 1.6 units long (a pistol under half that, a sniper's rifle a little more). The shop's
// showroom, its pictures and the gun in the player's hands all use it, so a gun looks the same everywhere. Below the
// root: an empty "Muzzle" at the barrel's mouth, where a shot's flash shows, and for guns with spinningParts a
// "Spinner" (a rotary's barrels, a revolver's cylinder, a drum) that turns about the root's x axis. The root's first
// child is the gun's body (its receiver, slide or frame), where the eye goes first.
Ref<GameObject> BuildGunModel(std::size_t index, Ref<GameObject> parent);
// The same for a gun of the kit's own (the starting pistol): of a kind, in a colour.
Ref<GameObject> BuildGunModel(const ShopGun& gun, const std::string& name, Ref<GameObject> parent);

// The box round a model's shapes, in the root's own axes.
struct ModelBounds {
    Vec3 min, max;
    Vec3 size() const { return max - min; }
    Vec3 centre() const { return (min + max) * 0.5f; }
};
ModelBounds BoundsOf(const GameObject& root);

// Makes a model `factor` times its size, part by part, so that its root keeps a scale of 1 (the showroom's
// collider on the root and the hand's pose read it).
void ScaleModel(GameObject& root, float factor);

}  // namespace drev::scenes
