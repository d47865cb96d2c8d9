#include "scenes/GunModels.h"

#include <string>

#include "engine/render/Shape.h"
#include "scenes/Layout.h"
#include "scenes/LoadoutGuns.h"

namespace drev::scenes {

Ref<GameObject> BuildGunModel(std::size_t index, Ref<GameObject> parent) {
    const auto guns = ShopGuns();
    const ShopGun& gun = guns[index < guns.size() ? index : 0];
    return Shaped(parent, "GunModel" + std::to_string(index + 1), {0, 0, 0}, {1.6f, 0.4f, 0.3f}, ShapeKind::Box,
                  gun.color);
}

}  // namespace drev::scenes
