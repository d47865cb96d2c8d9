/*
 * Supplies what sets the banner and the icon apart: their described fields, log texts and rotation
 * counters. Fetching, picture handling and taps sit in the shared bases, which reach these parts
 * through the virtual counter, texts and caption.
 */
#include "game/promo/PromoBanner.h"

#include "engine/core/TypeImpl.h"

namespace drev::game {

// Two counters, so a banner's fetch does not move the icons' place. At 0, the first advance lands
// on place 1.
Static<double> PromoBanner::pickGame{0};
Static<double> PromoIcon::pickGame{0};

namespace {
// goPromoGame and setThumb are declared in PromoTile, so their addresses have PromoTile's member
// type; the casts turn them into members of T.
template <class T>
void DescribeTile(TypeBuilder<T>& t) {
    t.field("crossPromoXMLUrlAndroid", &T::crossPromoXMLUrlAndroid)
        .field("crossPromoXMLUrlIOS", &T::crossPromoXMLUrlIOS)
        .field("crossPromoXMLUrlWeb", &T::crossPromoXMLUrlWeb)
        .field("promoImage", &T::promoImage)
        .op("goPromoGame", static_cast<void (T::*)()>(&T::goPromoGame))
        .op("setThumb", static_cast<void (T::*)()>(&T::setThumb));
}
}  // namespace

void PromoBanner::Describe(TypeBuilder<PromoBanner>& t) {
    DescribeTile(t);
    t.field("bannerText", &PromoBanner::bannerText)
        .readOnly("countAds", &PromoBanner::countAds)
        .readOnly("promoText", &PromoBanner::promoText)
        .readOnly("thumbURL", &PromoBanner::thumbURL)
        .readOnly("link", &PromoBanner::link)
        .property("pickGame", &PromoBanner::pickGameValue);
}

const PromoTexts& PromoBanner::texts() const {
    // Static, so the returned reference stays valid after the call.
    static constexpr PromoTexts kTexts{"PromoBanner", "Vantro icon ERROR: ", "vantro icon name matched", true};
    return kTexts;
}

void PromoIcon::Describe(TypeBuilder<PromoIcon>& t) {
    DescribeTile(t);
    t.field("gameName", &PromoIcon::gameName)
        .readOnly("countAds", &PromoIcon::countAds)
        .readOnly("promoText", &PromoIcon::promoText)
        .readOnly("thumbURL", &PromoIcon::thumbURL)
        .readOnly("link", &PromoIcon::link)
        .property("pickGame", &PromoIcon::pickGameValue);
}

const PromoTexts& PromoIcon::texts() const {
    static constexpr PromoTexts kTexts{"PromoIcon", "ICON ERROR: ", "ICON name matched", true};
    return kTexts;
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::PromoBanner);
DREV_REGISTER_TYPE(drev::game::PromoIcon);
