#include "game/ads/Share.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/KeyPressPaused.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PrivacyPolicyController.h"
#include "game/menus/Settings.h"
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
    auto menu = menuObject->AddComponent<game::MainMenuUI>();
    menu->BtnClickClip = "click";

    auto canvas = CanvasRoot("Canvas", 0);
    Picture(canvas, "imgBackground", kFullScreen, "menu_background");

    auto main = Element(canvas, "pnMain", kFullScreen);
    Label(main, "txtTitle", {340, 500, 600, 100}, "Drevmark");
    Captioned(ButtonAt(main, "btnPlay", {490, 360, 300, 100}, menu, "btn_Play"), "Play");
    Captioned(ButtonAt(main, "btnMoreFun", {140, 200, 300, 90}, menu, "btn_More_Fun"), "More games");
    Captioned(ButtonAt(main, "btnRateNow", {490, 200, 300, 90}, menu, "btn_rate_Now"), "Rate us");
    Captioned(ButtonAt(main, "btnPrivacy", {840, 200, 300, 90}, menu, "privacy"), "Privacy");
    Captioned(ButtonAt(main, "btnExit", {40, 500, 200, 90}, menu, "btn_exit"), "Exit");
    auto shareButton = ButtonAt(main, "btnShare", {140, 360, 300, 90}, menu, "");
    Captioned(shareButton, "Share");
    shareButton->gameObject()->AddComponent<game::share>()->shareButton = shareButton;
    menu->menupanl = main;
    // The promotions: banner and icon on the menu, the interstitial from a "more games" button of its own.
    PromoPlaces promos;
    promos.banner = {340, 110, 600, 80};
    promos.icon = {1110, 60, 130, 130};
    promos.moreGames = {880, 360, 260, 100};
    AddPromotions(main, promos);

    // The balance above Settings; the rewarded-coins button, once a video is ready, at the bottom left.
    RewardedCoinsParts coins = AddRewardedCoins(main, menuObject, menu, {40, 60, 260, 90}, {1080, 620, 160, 60});
    GiveRewardedCoins(*menu, coins, canvas);

    auto exit = Element(canvas, "pnExit", {290, 160, 700, 400});
    exit->AddComponent<Image>()->sprite = "panel";
    Label(exit, "txtQuestion", {340, 420, 600, 80}, "Do you want to quit?");
    Captioned(ButtonAt(exit, "btnYes", {390, 220, 220, 90}, menu, "btn_yes"), "Yes");
    Captioned(ButtonAt(exit, "btnNo", {670, 220, 220, 90}, menu, "btn_no"), "No");
    exit->SetActive(false);
    menu->exitpnl = exit;

    // The player's settings: a row per value, each with its step buttons, over the menu while open.
    auto settingsMenu = menu->gameObject()->AddComponent<game::SettingsMenu>();
    Captioned(ButtonAt(main, "btnSettings", {1040, 500, 200, 90}, settingsMenu, "btn_settings"), "Settings");
    auto settings = Element(canvas, "pnSettings", {290, 110, 700, 500});
    settings->AddComponent<Image>()->sprite = "panel";
    Label(settings, "txtSettingsTitle", {340, 530, 600, 60}, "Settings");
    struct Row {
        const char* name;
        Ref<Text>* text;
        const char* down;
        const char* up;
    };
    Row rows[] = {{"Sensitivity", &settingsMenu->txtSensitivity, "SensitivityDown", "SensitivityUp"},
                  {"MasterVolume", &settingsMenu->txtMasterVolume, "MasterDown", "MasterUp"},
                  {"EffectsVolume", &settingsMenu->txtEffectsVolume, "EffectsDown", "EffectsUp"}};
    for (int i = 0; i < 3; ++i) {
        float y = 440.0f - 80.0f * static_cast<float>(i);
        std::string name = rows[i].name;
        *rows[i].text = Label(settings, "txt" + name, {460, y, 360, 60}, "");
        Captioned(ButtonAt(settings, "btn" + name + "Down", {360, y, 80, 60}, settingsMenu, rows[i].down), "-");
        Captioned(ButtonAt(settings, "btn" + name + "Up", {840, y, 80, 60}, settingsMenu, rows[i].up), "+");
    }
    auto invert = Element(settings, "tglInvertY", {460, 200, 360, 60});
    invert->AddComponent<Image>()->sprite = "button";
    auto toggle = invert->AddComponent<Toggle>();
    toggle->onValueChanged.Bind(settingsMenu, "InvertYChanged");
    Label(invert, "txtInvertY", {460, 200, 360, 60}, "Invert Y");
    settingsMenu->tglInvertY = toggle;
    Captioned(ButtonAt(settings, "btnCloseSettings", {540, 120, 200, 60}, settingsMenu, "btn_close_settings"), "Close");
    settings->SetActive(false);
    settingsMenu->settingsPanel = settings;

    // Drawn above the menu and covering all of it, so nothing beneath can be pressed until the player agrees.
    auto consentCanvas = CanvasRoot("ConsentCanvas", 10);
    auto panel = Element(consentCanvas, "pnPrivacyPolicy", kFullScreen);
    panel->AddComponent<Image>()->sprite = "panel";
    auto consent = panel->AddComponent<game::PrivacyPolicyController>();
    Label(panel, "txtPolicy", {190, 360, 900, 200},
          "We use your data to show adverts. Read our privacy policy, then press Continue to agree.");
    Captioned(ButtonAt(panel, "btnQuit", {140, 200, 300, 90}, consent, "OnClickQuitButton"), "Quit");
    Captioned(ButtonAt(panel, "btnContinue", {490, 200, 300, 90}, consent, "OnClickContinueButton"), "Continue");
    Captioned(ButtonAt(panel, "btnPrivacyPolicy", {840, 200, 300, 90}, consent, "OnClickPrivayButton"),
              "Privacy policy");
}

}  // namespace drev::scenes
