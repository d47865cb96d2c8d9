#include "scenes/Catalog.h"

#include "scenes/Testbed.h"

namespace drev::scenes {

void AddGameScenes(SceneCatalog&) {
    // The game's scenes are added here as they land.
}

void RegisterGameTypes() { RegisterTestbedTypes(); }

}  // namespace drev::scenes
