#include "game/promo/CrossPromo.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"

namespace drev::game {

Static<double> CrossPromo::pickGame{0};

void CrossPromo::Describe(TypeBuilder<CrossPromo>& t) {
    t.field("crossPromoXMLUrlAndroid", &CrossPromo::crossPromoXMLUrlAndroid)
        .field("crossPromoXMLUrlIOS", &CrossPromo::crossPromoXMLUrlIOS)
        .field("crossPromoXMLUrlWeb", &CrossPromo::crossPromoXMLUrlWeb)
        .field("txtTitle", &CrossPromo::txtTitle)
        .field("imgPromo512", &CrossPromo::imgPromo512)
        .readOnly("countAds", &CrossPromo::countAds)
        .readOnly("promoText", &CrossPromo::promoText)
        .readOnly("thumbURL", &CrossPromo::thumbURL)
        .readOnly("link", &CrossPromo::link)
        .readOnly("network", &CrossPromo::network)
        .property("pickGame", &CrossPromo::pickGameValue)
        .property("canvasEnabled", &CrossPromo::canvasEnabled)
        .property("prepared", &CrossPromo::prepared)
        .op("requestVantroAds", &CrossPromo::requestVantroAds)
        .op("showVantroAds", &CrossPromo::showVantroAds)
        .op("goPromoGame", &CrossPromo::goPromoGame)
        .op("closePromoGame", &CrossPromo::closePromoGame)
        .op("setThumb", &CrossPromo::setThumb);
}

CrossPromo::CrossPromo(const CrossPromo& o) : PromoFeed(o), txtTitle(o.txtTitle), imgPromo512(o.imgPromo512) {}

const PromoTexts& CrossPromo::texts() const {
    static constexpr PromoTexts kTexts{"CrossPromo", "Vantro Interstitial ERROR: ", "name matched intersitial", false};
    return kTexts;
}

void CrossPromo::Hide() {
    auto parent = object().parent();
    thisCanv = parent ? parent->GetComponent<Canvas>() : nullptr;
    if (!txtTitle)
        if (auto o = GameObject::Find("_t8t_title")) txtTitle = o->GetComponent<Text>();
    if (!imgPromo512)
        if (auto o = GameObject::Find("_promo512")) imgPromo512 = o->GetComponent<Image>();
    BringCanvasToTop();
    // A picture still on its way belongs to the pick this fetch replaces.
    if (www && !www->isDone()) www->Cancel();
    thisCanv->SetEnabled(false);
    SetOpacity(0);
}

void CrossPromo::BringCanvasToTop() {
    Canvas& mine = *thisCanv;
    std::vector<Component*> canvases;
    CurrentWorld().AllOfType(TypeOf<Canvas>(), canvases);
    for (Component* c : canvases) {
        int order = static_cast<Canvas*>(c)->sortingOrder;
        // Saturates: a canvas already at the top of the range is matched, not overflowed.
        if (order >= mine.sortingOrder) mine.sortingOrder = order == INT_MAX ? INT_MAX : order + 1;
    }
}

void CrossPromo::setThumb() {
    // The step started last wins: the picture still on its way for an earlier pick is dropped.
    if (www && !www->isDone()) www->Cancel();
    www = Http::GetPicture(thumbURL);
    wwwLink_ = link;
    txtTitle->text = promoText;
}

void CrossPromo::requestVantroAds() { StartFetch(); }

void CrossPromo::showVantroAds() {
    if (!network || !www) return;
    // Still downloading, or failed: nothing to show.
    if (!www->ok()) {
        Log::Write("no ads available");
        return;
    }
    thisCanv->SetEnabled(true);
    imgPromo512->texture = www->texture();
    SetOpacity(1);
}

void CrossPromo::goPromoGame() {
    if (!canvasEnabled() || !Shown()) return;
    // The game on show, whose picture this is, even while a skip has the fields on another.
    Application::OpenURL(wwwLink_);
    closePromoGame();
}

void CrossPromo::closePromoGame() {
    if (!canvasEnabled() || !Shown()) return;
    SetOpacity(0);
    thisCanv->SetEnabled(false);
    StartFetch();
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::CrossPromo);
