#pragma once

#include "engine/ui/UI.h"
#include "game/promo/CrossPromo.h"

namespace drev::scenes {

// Where a screen puts its promotions: the banner and the icon on its panel, a "more games" button there, and
// the interstitial on a canvas of its own (it climbs above the others when it prepares a game).
struct PromoPlaces {
    Rect banner{240, 20, 800, 120};
    Rect icon{1100, 500, 140, 140};
    Rect moreGames{40, 600, 200, 80};
    int interstitialOrder = 2;
};

struct Promotions {
    Ref<game::CrossPromo> interstitial;
    Ref<GameObject> moreGames;
};

// Builds the three promotions onto `panel`.
Promotions AddPromotions(Ref<GameObject> panel, const PromoPlaces& places);

}  // namespace drev::scenes
