#pragma once

#include "engine/core/Scene.h"

// "KitTestbed": a small walled yard for trying the first-person kit headless. The player stands at the south
// end behind a cover wall, with fists, a knife, a pistol and a rifle carried (positions 0-3) and a shotgun
// not carried (position 8); four enemies wait beyond the wall; a pool of water lies to the east. Only
// scenarios and tests load it; it is not part of the game.

namespace drev::scenes {

void AddKitTestbed(SceneCatalog& catalog);

}  // namespace drev::scenes
