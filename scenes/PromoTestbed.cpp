#include "scenes/PromoTestbed.h"

#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"

namespace drev::scenes {

namespace {

using game::CrossPromo;
using game::PromoBanner;
using game::PromoIcon;

Ref<GameObject> Element(Ref<GameObject> parent, const char* name, Rect rect) {
    auto o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->rect = rect;
    return o;
}

Ref<Button> ButtonOn(Ref<GameObject> o, Ref<Component> target, const char* operation) {
    auto b = o->AddComponent<Button>();
    b->onClick.Bind(target, operation);
    return b;
}

// A banner or icon: its object carries the opacity group, a tap area, the picture and the caption.
template <class T>
Ref<T> Tile(Ref<GameObject> parent, const char* name, Rect rect, const char* picture, const char* caption,
            Ref<Text> T::*captionField) {
    auto o = Element(parent, name, rect);
    o->AddComponent<CanvasGroup>();
    o->AddComponent<Image>();
    auto promo = o->AddComponent<T>();
    ButtonOn(o, promo, "goPromoGame");
    promo->promoImage = Element(o, picture, rect)->AddComponent<Image>();
    auto text = Element(o, caption, {rect.x, rect.y - 40, rect.width, 40})->AddComponent<Text>();
    (*promo).*captionField = text;
    return promo;
}

// The menu panel with the banner, the icon and a "more games" button; the interstitial on a canvas of its own
// at order 2, under two canvases at order 5, which it climbs above when it prepares a game.
void BuildPromoTestbed() {
    auto menu = GameObject::Create("MenuCanvas");
    menu->AddComponent<Canvas>()->sortingOrder = 0;
    auto panel = Element(menu, "pnMenu", {0, 0, 1280, 720});
    Tile<PromoBanner>(panel, "PromoBanner", {240, 20, 800, 120}, "imgBanner", "txtBanner", &PromoBanner::bannerText);
    Tile<PromoIcon>(panel, "PromoIcon", {1100, 500, 140, 140}, "imgIcon", "txtIcon", &PromoIcon::gameName);

    for (const char* name : {"HudCanvas", "ToastCanvas"})
        GameObject::Create(name)->AddComponent<Canvas>()->sortingOrder = 5;

    auto promoCanvas = GameObject::Create("PromoCanvas");
    promoCanvas->AddComponent<Canvas>()->sortingOrder = 2;
    auto inter = Element(promoCanvas, "CrossPromo", {0, 0, 1280, 720});
    inter->AddComponent<CanvasGroup>();
    auto cross = inter->AddComponent<CrossPromo>();
    // Left for the component to find by name: "_t8t_title" and "_promo512".
    Element(inter, "_t8t_title", {240, 600, 800, 80})->AddComponent<Text>();
    auto picture = Element(inter, "_promo512", {384, 100, 512, 512});
    picture->AddComponent<Image>();
    ButtonOn(picture, cross, "goPromoGame");
    auto close = Element(inter, "btnClose", {1160, 620, 80, 80});
    close->AddComponent<Image>();
    ButtonOn(close, cross, "closePromoGame");

    auto more = Element(panel, "btnMoreGames", {40, 600, 200, 80});
    more->AddComponent<Image>();
    ButtonOn(more, cross, "showVantroAds");
    auto request = Element(panel, "btnRequest", {40, 500, 200, 80});
    request->AddComponent<Image>();
    ButtonOn(request, cross, "requestVantroAds");
}

}  // namespace

void AddPromoTestbedScenes(SceneCatalog& catalog) { catalog.Add("PromoTestbed", BuildPromoTestbed); }

}  // namespace drev::scenes
