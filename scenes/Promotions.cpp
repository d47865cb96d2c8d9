#include "scenes/Promotions.h"

#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"
#include "scenes/Layout.h"

namespace drev::scenes {

namespace {

using game::CrossPromo;
using game::PromoBanner;
using game::PromoIcon;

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

}  // namespace

Promotions AddPromotions(Ref<GameObject> panel, const PromoPlaces& places) {
    Tile<PromoBanner>(panel, "PromoBanner", places.banner, "imgBanner", "txtBanner", &PromoBanner::bannerText);
    Tile<PromoIcon>(panel, "PromoIcon", places.icon, "imgIcon", "txtIcon", &PromoIcon::gameName);

    auto promoCanvas = GameObject::Create("PromoCanvas");
    promoCanvas->AddComponent<Canvas>()->sortingOrder = places.interstitialOrder;
    // Over every canvas, the banner's included: its backdrop hides the screen and takes the presses meant
    // for it, and its parts keep clear of the banner's strip and of the coin counter in the top right.
    auto inter = Element(promoCanvas, "CrossPromo", kFullScreen);
    inter->GetComponent<RectTransform>()->anchor = Anchor::Stretch;
    inter->AddComponent<Image>()->color = {0.02f, 0.03f, 0.05f, 0.88f};
    inter->AddComponent<CanvasGroup>();
    auto cross = inter->AddComponent<CrossPromo>();
    Picture(inter, "imgCard", {340, 70, 600, 540}, "panel");
    // Left for the component to find by name: "_t8t_title" and "_promo512".
    Outlined(Element(inter, "_t8t_title", {360, 540, 520, 60})->AddComponent<Text>());
    auto picture = Element(inter, "_promo512", {440, 120, 400, 400});
    picture->AddComponent<Image>();
    ButtonOn(picture, cross, "goPromoGame");
    auto close = Element(inter, "btnClose", {870, 550, 56, 56});
    close->AddComponent<Image>()->sprite = "close";
    ButtonOn(close, cross, "closePromoGame");

    auto more = Element(panel, "btnMoreGames", places.moreGames);
    more->AddComponent<Image>()->sprite = "button";
    Captioned(ButtonOn(more, cross, "showVantroAds"), "Our games");
    return {cross, more};
}

}  // namespace drev::scenes
