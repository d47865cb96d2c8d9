/*
 * Drives the advert mediation from a panel of test operations and reports to one text. Each show
 * method asks first whether consent was set and otherwise stops with a message, so setConsent has
 * to come before them unless consent was given elsewhere. Messages for the panel go through Show,
 * where the latest replaces the one before.
 */
#include "game/ads/AdManagerTesting.h"

#include "adnet/Advertisements.h"
#include "adnet/SplashAds.h"
#include "engine/core/TypeImpl.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

void adManagerTesting::Describe(TypeBuilder<adManagerTesting>& t) {
    t.field("OutPut", &adManagerTesting::OutPut)
        .op("setConsent", &adManagerTesting::setConsent)
        .op("showBannerAd", &adManagerTesting::showBannerAd)
        .op("showInterstitialAd", &adManagerTesting::showInterstitialAd)
        .op("showRewardedAd", &adManagerTesting::showRewardedAd)
        .op("CompleteMethod", &adManagerTesting::CompleteMethod);
}

void adManagerTesting::Show(const char* text) {
    if (OutPut) OutPut->text = text;
    else LogMissing(*this, "OutPut");
}

// The panel shows its splash advert whatever the consent.
void adManagerTesting::Start() { adnet::SplashAds::Show(); }

void adManagerTesting::setConsent() {
    adnet::Advertisements::Instance().SetUserConsent(true);
    Show("User Consent is set");
}

void adManagerTesting::showBannerAd() {
    auto& ads = adnet::Advertisements::Instance();
    if (!ads.UserConsentWasSet()) return Show("Consent is not set");
    ads.ShowBanner(adnet::BannerPosition::Bottom, adnet::BannerType::SmartBanner);
    Show("Showing Banner ad");
}

void adManagerTesting::showInterstitialAd() {
    auto& ads = adnet::Advertisements::Instance();
    if (!ads.UserConsentWasSet()) return Show("Consent is not set");
    ads.ShowInterstitial();
    Show("Showing interstitial");
}

void adManagerTesting::showRewardedAd() {
    auto& ads = adnet::Advertisements::Instance();
    if (!ads.UserConsentWasSet()) return Show("Consent is not set");
    // The callback keeps a Ref and tests it instead of using a bare this, since the video can end
    // after the panel has gone; its result is then dropped.
    Ref<adManagerTesting> self(this);
    ads.ShowRewardedVideo([self](bool completed, std::string advertiser) {
        if (self) self->CompleteMethod(completed, std::move(advertiser));
    });
    Show("Showing rewarded ad");
}

void adManagerTesting::CompleteMethod(bool completed, std::string advertiser) {
    adnet::Advertisements::Instance().ShowDebugLine("Closed rewarded from: " + advertiser + " -> Completed " +
                                                    (completed ? "True" : "False"));
    // Only an uncompleted video changes the panel's text; a completed one leaves it as it was and
    // is told by the debug line alone.
    if (!completed) Show("not available this moment");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::adManagerTesting);
