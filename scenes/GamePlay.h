#pragma once

#include "engine/core/Scene.h"

namespace drev::scenes {

// "GamePlay": every level of every mode, inactive until one is chosen, the five environments, the player and
// the in-level interface.
void AddGamePlayScene(SceneCatalog& catalog);

}  // namespace drev::scenes
