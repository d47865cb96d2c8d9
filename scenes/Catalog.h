#pragma once

#include "engine/core/Scene.h"

namespace drev::scenes {

// Every scene of the game, the first being the one the game opens with; then the engine's testbed scenes,
// which only scenarios and tests load by name.
void AddGameScenes(SceneCatalog& catalog);
void AddTestbedScenes(SceneCatalog& catalog);
// Registers every component type of the game, so that scenarios can name them before first use.
void RegisterGameTypes();

}  // namespace drev::scenes
