#pragma once

#include "engine/core/Scene.h"

namespace drev::scenes {

// "PromoTestbed": one interstitial, one banner and one icon with their controls, for scenarios and tests.
void AddPromoTestbedScenes(SceneCatalog& catalog);

}  // namespace drev::scenes
