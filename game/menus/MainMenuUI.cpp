/*
 * Runs the main menu and its way out to the shop, the web pages and the exit question. Start
 * restores sound and game time, counts the opening and puts up adverts if consent is on record;
 * Update then polls the reward button and the back key. The menu and the exit question are swapped
 * as a pair by btn_exit and btn_no. Rewarded coins pass from EarnCoins through CompleteMethod to
 * animate, and OnDestroy deals with those still in flight.
 */
#include "game/menus/MainMenuUI.h"

#include "adnet/Advertisements.h"
#include "adnet/SplashAds.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/store/PlayerPrefs.h"
#include "game/menus/PrivacyPolicyController.h"
#include "game/progress/Preferences.h"
#include "game/shared/BackKey.h"
#include "game/shared/OutsidePages.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

void MainMenuUI::Describe(TypeBuilder<MainMenuUI>& t) {
    t.field("rewardprefab", &MainMenuUI::rewardprefab)
        .field("destination", &MainMenuUI::destination)
        .field("parent", &MainMenuUI::parent)
        .field("amount", &MainMenuUI::amount)
        .readOnly("Coins", &MainMenuUI::Coins)
        .field("RewardedCoinsButton", &MainMenuUI::RewardedCoinsButton)
        .property("coinsInFlight", &MainMenuUI::coinsInFlight)
        .field("BtnClickClip", &MainMenuUI::BtnClickClip)
        .field("menupanl", &MainMenuUI::menupanl)
        .field("exitpnl", &MainMenuUI::exitpnl)
        .field("settings", &MainMenuUI::settings)
        .field("consentpnl", &MainMenuUI::consentpnl)
        .readOnly("srcBtnClick", &MainMenuUI::srcBtnClick)
        .op("btn_Play", &MainMenuUI::btn_Play)
        .op("btn_exit", &MainMenuUI::btn_exit)
        .op("BackKey", &MainMenuUI::BackKey)
        .op("btn_yes", &MainMenuUI::btn_yes)
        .op("btn_no", &MainMenuUI::btn_no)
        .op("btn_More_Fun", &MainMenuUI::btn_More_Fun)
        .op("btn_rate_Now", &MainMenuUI::btn_rate_Now)
        .op("privacy", &MainMenuUI::privacy)
        .op("PlaySound", &MainMenuUI::PlaySound)
        .op("EarnCoins", &MainMenuUI::EarnCoins)
        .op("CompleteMethod", &MainMenuUI::CompleteMethod)
        .op("animate", &MainMenuUI::animate);
}

void MainMenuUI::Start() {
    Coins = PlayerPrefs::GetInt(RewardedCoins::kCoinsKey, 0);
    // The click source is created here, so a PlaySound call before Start returns silently.
    srcBtnClick = object().AddComponent<AudioSource>();
    // A level may have paused the audio and stopped game time on its way out.
    AudioListener::SetPause(false);
    Time::SetTimeScale(1);

    Preferences& prefs = Preferences::Instance();
    // The saturating add stops the counter at its limit, where a plain increment would overflow.
    // It is read back so that the log and the test below use the stored value.
    prefs.RateUs(AddSaturating(prefs.RateUs(), 1));
    const int openings = prefs.RateUs();
    Log::Write(std::to_string(openings));
    if (openings % 8 == 0) Log::Write("in rateus");

    auto& ads = adnet::Advertisements::Instance();
    // Consent is checked only here: an answer given while the menu is already up brings these
    // adverts at the menu's next Start.
    if (ads.UserConsentWasSet()) {
        // A banner still showing from before is taken down before the top one is requested.
        ads.HideBanner();
        ads.ShowBanner(adnet::BannerPosition::Top, adnet::BannerType::Banner);
        adnet::SplashAds::Show();
    }
}

void MainMenuUI::Update() {
    RewardedCoins::ShowButtonWhenReady(RewardedCoinsButton);
    if (BackKeyDown()) BackKey();
}

// The order of the tests is the order in which panels are closed, one per press. The consent test
// uses activeInHierarchy, so a consent panel under a hidden parent does not block the key.
void MainMenuUI::BackKey() {
    if (consentpnl && consentpnl->activeInHierarchy()) return;
    if (settings && settings->isOpen()) return settings->btn_close_settings();
    if (exitpnl && exitpnl->activeSelf()) return btn_no();
    btn_exit();
}

// Coins whose animation is cut short by leaving the menu go to PayInFlight with the current total.
void MainMenuUI::OnDestroy() { rewards_.PayInFlight(Coins); }

void MainMenuUI::EarnCoins() {
    PlaySound();
    RewardedCoins::RequestVideo(*this, [this](bool completed, std::string advertiser) {
        CompleteMethod(completed, std::move(advertiser));
    });
}

void MainMenuUI::CompleteMethod(bool completed, std::string /*advertiser*/) {
    if (completed) animate();
}

void MainMenuUI::animate() {
    rewards_.Animate(*this, {rewardprefab, destination, parent, amount, RewardedCoinsButton},
                     [this] { RewardedCoins::Pay(Coins, 1); });
}

void MainMenuUI::PlaySound() {
    // A click that cannot sound must not cost the button its action.
    if (!srcBtnClick) return;
    srcBtnClick->clip = BtnClickClip;
    srcBtnClick->Play();
}

void MainMenuUI::btn_Play() {
    PlaySound();
    SceneManager::LoadScene("CarShop");
}

// BackKey reads the active state of exitpnl to choose between this and btn_no, so both panels must
// change together.
void MainMenuUI::btn_exit() {
    PlaySound();
    SetShown(menupanl, false, *this, "menupanl");
    SetShown(exitpnl, true, *this, "exitpnl");
}

void MainMenuUI::btn_yes() {
    PlaySound();
    Application::Quit();
}

void MainMenuUI::btn_no() {
    PlaySound();
    SetShown(menupanl, true, *this, "menupanl");
    SetShown(exitpnl, false, *this, "exitpnl");
}

void MainMenuUI::btn_More_Fun() {
    PlaySound();
    Application::OpenURL(OutsidePages::Game().DeveloperPage());
}

void MainMenuUI::btn_rate_Now() {
    PlaySound();
    Application::OpenURL(OutsidePages::Game().DetailsPage());
}

void MainMenuUI::privacy() {
    PlaySound();
    Application::OpenURL(PrivacyPolicyController::PrivacyPolicyLink());
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::MainMenuUI);
