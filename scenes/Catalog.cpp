#include "scenes/Catalog.h"

#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"
#include "scenes/Testbed.h"

namespace drev::scenes {

void AddGameScenes(SceneCatalog&) {
    // The game's scenes are added here as they land.
}

void RegisterGameTypes() {
    RegisterTestbedTypes();
    TypeOf<game::CrossPromo>();
    TypeOf<game::PromoBanner>();
    TypeOf<game::PromoIcon>();
}

}  // namespace drev::scenes
