#include "scenes/Catalog.h"

namespace drev::scenes {

void AddGameScenes(SceneCatalog&) {
    // The game's scenes are added here as they land.
}

void RegisterGameTypes() {}

}  // namespace drev::scenes
