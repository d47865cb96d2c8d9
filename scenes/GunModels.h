#pragma once

#include <cstddef>

#include "engine/core/GameObject.h"

namespace drev::scenes {

// The look of shop gun `index` (ShopGuns() order), built from parts under `parent`: centred on the parent,
// barrel along +x, about 1.6 units long. The shop's showroom, its pictures and the gun in the player's hands
// all use it, so a gun looks the same everywhere.
Ref<GameObject> BuildGunModel(std::size_t index, Ref<GameObject> parent);

}  // namespace drev::scenes
