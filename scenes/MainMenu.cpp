#include "game/ads/Share.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/KeyPressPaused.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PrivacyPolicyController.h"
#include "scenes/GameScenes.h"
#include "scenes/Layout.h"
#include "scenes/Promotions.h"

namespace drev::scenes {

// The main menu, with the exit confirmation and, over everything on first run, the privacy-consent panel.
void BuildMainMenu() {
    // A second carrier, so that a run started here keeps one too; after the splash it goes as it wakes.
    auto keep = GameObject::Create("KeepAlive");
    keep->AddComponent<game::DontDestroyOnLoad>();
    keep->AddComponent<game::KeyPressPaused>();

    auto menuObject = GameObject::Create("MainMenu");
    // The coins of a rewarded video spring from the middle of the screen.
    menuObject->transform.localPosition = {640, 360, 0};
    auto menu = menuObject->AddComponent<game::MainMenuUI>();
    menu->BtnClickClip = "click";

    auto canvas = CanvasRoot("Canvas", 0);
    Picture(canvas, "imgBackground", kFullScreen, "menu_background");

    auto main = Element(canvas, "pnMain", kFullScreen);
    Label(main, "txtTitle", {340, 500, 600, 100}, "Drevmark");
    ButtonAt(main, "btnPlay", {490, 360, 300, 100}, menu, "btn_Play");
    ButtonAt(main, "btnMoreFun", {140, 200, 300, 90}, menu, "btn_More_Fun");
    ButtonAt(main, "btnRateNow", {490, 200, 300, 90}, menu, "btn_rate_Now");
    ButtonAt(main, "btnPrivacy", {840, 200, 300, 90}, menu, "privacy");
    ButtonAt(main, "btnExit", {40, 500, 200, 90}, menu, "btn_exit");
    auto shareButton = ButtonAt(main, "btnShare", {140, 360, 300, 90}, menu, "");
    Label(shareButton->gameObject(), "txtShare", {140, 360, 300, 90}, "Share");
    shareButton->gameObject()->AddComponent<game::share>()->shareButton = shareButton;
    menu->menupanl = main;
    // The promotions: banner and icon on the menu, the interstitial from a "more games" button of its own.
    PromoPlaces promos;
    promos.banner = {340, 110, 600, 80};
    promos.icon = {1100, 470, 140, 140};
    promos.moreGames = {880, 360, 260, 100};
    AddPromotions(main, promos);

    RewardedCoinsParts coins = AddRewardedCoins(main, menuObject, menu, {1040, 400, 200, 90}, {1080, 520, 160, 60});
    menu->rewardprefab = coins.prefab;
    menu->destination = coins.counter;
    menu->parent = canvas;
    menu->amount = kRewardedCoinsAmount;
    menu->RewardedCoinsButton = coins.button;

    auto exit = Element(canvas, "pnExit", {290, 160, 700, 400});
    exit->AddComponent<Image>()->sprite = "panel";
    Label(exit, "txtQuestion", {340, 420, 600, 80}, "Do you want to quit?");
    ButtonAt(exit, "btnYes", {390, 220, 220, 90}, menu, "btn_yes");
    ButtonAt(exit, "btnNo", {670, 220, 220, 90}, menu, "btn_no");
    exit->SetActive(false);
    menu->exitpnl = exit;

    // Drawn above the menu and covering all of it, so nothing beneath can be pressed until the player agrees.
    auto consentCanvas = CanvasRoot("ConsentCanvas", 10);
    auto panel = Element(consentCanvas, "pnPrivacyPolicy", kFullScreen);
    panel->AddComponent<Image>()->sprite = "panel";
    auto consent = panel->AddComponent<game::PrivacyPolicyController>();
    Label(panel, "txtPolicy", {190, 360, 900, 200},
          "We use your data to show adverts. Read our privacy policy, then press Continue to agree.");
    ButtonAt(panel, "btnQuit", {140, 200, 300, 90}, consent, "OnClickQuitButton");
    ButtonAt(panel, "btnContinue", {490, 200, 300, 90}, consent, "OnClickContinueButton");
    ButtonAt(panel, "btnPrivacyPolicy", {840, 200, 300, 90}, consent, "OnClickPrivayButton");
}

}  // namespace drev::scenes
