/*
 * Touches TypeOf once for each component type, which registers it; a new component needs its own
 * line here.
 */
#include "kit/Kit.h"

namespace drev::kit {

void RegisterKitTypes() {
    TypeOf<Player>();
    TypeOf<PlayerInput>();
    TypeOf<CameraController>();
    TypeOf<Weapon>();
    TypeOf<WeaponManager>();
    TypeOf<Enemy>();
    TypeOf<BodyPart>();
    TypeOf<SoldierPose>();
    TypeOf<WaterZone>();
    TypeOf<Ground>();
    TypeOf<ViewModel>();
}

}  // namespace drev::kit
