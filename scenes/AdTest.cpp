#include "game/ads/AdManagerTesting.h"
#include "game/ads/AdsInitializer.h"
#include "scenes/GameScenes.h"
#include "scenes/Layout.h"

namespace drev::scenes {

// The advert test panel, for developers and the driver; no screen of the game leads here. It initialises
// the mediation itself, so that it works however it was reached.
void BuildAdTest() {
    GameObject::Create("AdsStartup")->AddComponent<game::AdsInitializer>();
    auto panel = GameObject::Create("AdManagerTesting")->AddComponent<game::adManagerTesting>();

    auto canvas = CanvasRoot("Canvas", 0);
    Picture(canvas, "imgBackground", kFullScreen, "panel");
    Label(canvas, "txtTitle", {340, 540, 600, 60}, "Advert test panel");
    panel->OutPut = Label(canvas, "txtOutPut", {240, 440, 800, 60}, "");
    ButtonAt(canvas, "btnSetConsent", {140, 300, 230, 90}, panel, "setConsent");
    ButtonAt(canvas, "btnShowBanner", {390, 300, 230, 90}, panel, "showBannerAd");
    ButtonAt(canvas, "btnShowInterstitial", {640, 300, 230, 90}, panel, "showInterstitialAd");
    ButtonAt(canvas, "btnShowRewarded", {890, 300, 230, 90}, panel, "showRewardedAd");
}

}  // namespace drev::scenes
