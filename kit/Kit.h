#pragma once

// The first-person kit: everything the game uses of it.

#include "kit/CameraController.h"
#include "kit/Defs.h"
#include "kit/Enemy.h"
#include "kit/Footsteps.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/SoldierPose.h"
#include "kit/ViewModel.h"
#include "kit/WaterZone.h"
#include "kit/Weapons.h"

namespace drev::kit {

// Registers every component type of the kit, so that scenarios can name them before first use.
void RegisterKitTypes();

}  // namespace drev::kit
