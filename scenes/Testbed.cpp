#include "scenes/Catalog.h"

namespace drev::scenes {

void AddTestbedScenes(SceneCatalog&) {}

}  // namespace drev::scenes
