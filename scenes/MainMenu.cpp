#include "game/ads/Share.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/KeyPressPaused.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PrivacyPolicyController.h"
#include "game/menus/Settings.h"
#include "scenes/GameScenes.h"
#include "scenes/Layout.h"
#include "scenes/Promotions.h"
#include "scenes/SceneSounds.h"

namespace drev::scenes {

namespace {

// The game's name on its plate, above the buttons and clear of a banner at the top.
constexpr Rect kLogo{365, 470, 550, 140};

// The menu's grid: three columns of equal buttons with equal gaps, two rows, centred under the logo.
constexpr float kCellWidth = 300, kCellHeight = 90, kGap = 40;
constexpr float kGridLeft = 640 - 1.5f * kCellWidth - kGap, kGridTop = 450;

Rect MenuGridCell(int row, int column) {
    return {kGridLeft + (kCellWidth + kGap) * static_cast<float>(column),
            kGridTop - kCellHeight - (kCellHeight + kGap) * static_cast<float>(row), kCellWidth, kCellHeight};
}

struct GridButton {
    const char* name;
    int row, column;
    const char* operation;
    const char* caption;
};

// Share (0, 0) and the featured game (0, 2) take the rest of the top row; they are built with their parts.
constexpr GridButton kMenuGrid[] = {
    {"btnPlay", 0, 1, "btn_Play", "Play"},
    {"btnMoreFun", 1, 0, "btn_More_Fun", "All our games"},
    {"btnRateNow", 1, 1, "btn_rate_Now", "Rate us"},
    {"btnPrivacy", 1, 2, "privacy", "Privacy"},
};

}  // namespace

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
    MenuMusic(*canvas);
    Anchored(Picture(canvas, "imgBackground", kFullScreen, "menu_background"), Anchor::Stretch);

    auto main = Anchored(Element(canvas, "pnMain", kFullScreen), Anchor::Stretch);
    Picture(main, "imgLogo", kLogo, "logo")->raycastTarget = false;
    // The six main choices on one grid, the way in to the game in the middle of the top row.
    for (const GridButton& g : kMenuGrid)
        Captioned(ButtonAt(main, g.name, MenuGridCell(g.row, g.column), menu, g.operation), g.caption);
    auto shareButton = ButtonAt(main, "btnShare", MenuGridCell(0, 0), menu, "");
    Captioned(shareButton, "Share");
    shareButton->gameObject()->AddComponent<game::share>()->shareButton = shareButton;
    Captioned(Anchored(ButtonAt(main, "btnExit", {40, 540, 200, 70}, menu, "btn_exit"), Anchor::TopLeft), "Exit");
    menu->menupanl = main;
    // The promotions: banner and icon on the menu, the interstitial from a "more games" button of its own,
    // on the grid's top row and named for the one game it shows, apart from btnMoreFun's store page.
    PromoPlaces promos;
    promos.banner = {340, 110, 600, 80};
    promos.icon = {1130, 140, 110, 110};
    promos.moreGames = MenuGridCell(0, 2);
    Promotions placed = AddPromotions(main, promos);
    if (auto caption = placed.moreGames->GetComponentInChildren<Text>()) caption->text = "Featured game";
    if (auto icon = main->FindChild("PromoIcon")) Anchored(icon, Anchor::BottomRight);
    if (auto banner = main->FindChild("PromoBanner")) Anchored(banner, Anchor::Bottom);

    // The balance at the top right, Settings below it; the rewarded-coins button, once a video is ready, at
    // the bottom left.
    RewardedCoinsParts coins = AddRewardedCoins(main, menuObject, menu, {40, 110, 260, 80}, {1120, 560, 120, 50});
    Anchored(coins.counter, Anchor::TopRight);
    Anchored(coins.button, Anchor::BottomLeft);
    GiveRewardedCoins(*menu, coins, canvas);

    // The exit question: a dimmed backdrop over the whole screen takes every press beneath it.
    auto exit = ModalPanel(canvas, "pnExit", {290, 160, 700, 400});
    Label(exit, "txtQuestion", {340, 420, 600, 80}, "Do you want to quit?");
    Captioned(ButtonAt(exit, "btnYes", {390, 220, 220, 90}, menu, "btn_yes"), "Yes");
    Captioned(ButtonAt(exit, "btnNo", {670, 220, 220, 90}, menu, "btn_no"), "No");
    exit->SetActive(false);
    menu->exitpnl = exit;

    // The player's settings: a row per value, each with its step buttons, over the menu while open.
    auto settingsMenu = menu->gameObject()->AddComponent<game::SettingsMenu>();
    menu->settings = settingsMenu;
    Captioned(Anchored(ButtonAt(main, "btnSettings", {1040, 470, 200, 70}, settingsMenu, "btn_settings"),
                       Anchor::TopRight),
              "Settings");
    auto settings = ModalPanel(canvas, "pnSettings", {290, 110, 700, 500});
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
    auto panel = Anchored(Element(consentCanvas, "pnPrivacyPolicy", kFullScreen), Anchor::Stretch);
    panel->AddComponent<Image>()->sprite = "panel";
    auto consent = panel->AddComponent<game::PrivacyPolicyController>();
    menu->consentpnl = panel;
    Label(panel, "txtPolicy", {190, 360, 900, 200},
          "We use your data to show adverts. Read our privacy policy, then press Continue to agree.");
    Captioned(ButtonAt(panel, "btnQuit", {140, 200, 300, 90}, consent, "OnClickQuitButton"), "Quit");
    Captioned(ButtonAt(panel, "btnContinue", {490, 200, 300, 90}, consent, "OnClickContinueButton"), "Continue");
    Captioned(ButtonAt(panel, "btnPrivacyPolicy", {840, 200, 300, 90}, consent, "OnClickPrivayButton"),
              "Privacy policy");
}

}  // namespace drev::scenes
