#include "scenes/PromoTestbed.h"

#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"
#include "scenes/Layout.h"
#include "scenes/Promotions.h"

namespace drev::scenes {

namespace {

// The menu panel with the banner, the icon and a "more games" button; the interstitial on a canvas of its own
// at order 2, under two canvases at order 5, which it climbs above when it prepares a game.
void BuildPromoTestbed() {
    auto menu = GameObject::Create("MenuCanvas");
    menu->AddComponent<Canvas>()->sortingOrder = 0;
    auto panel = Element(menu, "pnMenu", {0, 0, 1280, 720});
    for (const char* name : {"HudCanvas", "ToastCanvas"})
        GameObject::Create(name)->AddComponent<Canvas>()->sortingOrder = 5;
    Promotions promos = AddPromotions(panel, PromoPlaces{});

    auto request = Element(panel, "btnRequest", {40, 500, 200, 80});
    request->AddComponent<Image>();
    request->AddComponent<Button>()->onClick.Bind(promos.interstitial, "requestVantroAds");
}

}  // namespace

void AddPromoTestbedScenes(SceneCatalog& catalog) { catalog.Add("PromoTestbed", BuildPromoTestbed); }

}  // namespace drev::scenes
