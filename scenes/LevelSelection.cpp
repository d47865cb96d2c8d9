#include "game/menus/LevelSelection.h"

#include <string>

#include "scenes/GameScenes.h"
#include "scenes/Layout.h"

namespace drev::scenes {

namespace {

// Twenty level buttons in a grid of five by four, each passing its level number and carrying its lock.
void LevelGrid(Ref<GameObject> panel, Ref<game::LevelSelection> screen, const std::string& prefix, int first,
               const char* operation, const char* lockChild, std::vector<Ref<Button>>& into) {
    for (int i = 0; i < 20; ++i) {
        int level = first + i;
        Rect rect{140.0f + 210.0f * static_cast<float>(i % 5), 500.0f - 110.0f * static_cast<float>(i / 5), 180, 90};
        auto b = ButtonAt(panel, prefix + std::to_string(level), rect, screen, operation, {Value(level)});
        Label(b->gameObject(), "txtNumber", rect, std::to_string(level));
        Picture(b->gameObject(), lockChild, rect, "lock");
        into.push_back(b);
    }
}

// Only one group of buttons shows on a panel that both families use.
void ShowOnly(Ref<GameObject> shown, Ref<GameObject> hidden) {
    if (shown) shown->SetActive(true);
    if (hidden) hidden->SetActive(false);
}

}  // namespace

// The selection screen. Its choice panel holds the five environments of mode 1 and the buttons of modes 2
// and 3. The panels mode2 and mode3 serve both families, so each holds two groups: "pnEnvironment" (the
// mode-1 levels of that environment) and "pnModeTwo" / "pnModeThree" (that mode's own levels); the button
// that opens the panel shows its group and hides the other.
void BuildLevelSelection() {
    auto screenObject = GameObject::Create("LevelSelection");
    auto screen = screenObject->AddComponent<game::LevelSelection>();
    screen->lockSprite = "lock";
    screen->lockSpritem2 = "lockm2";
    screen->lockSpritem3 = "lockm3";

    auto canvas = CanvasRoot("Canvas", 0);
    Picture(canvas, "imgBackground", kFullScreen, "selection_background");

    auto choice = Element(canvas, "pnModeSelection", kFullScreen);
    screen->modeslection = choice;
    Label(choice, "txtTitle", {340, 520, 600, 80}, "Choose where to play");

    const char* openOps[] = {"twenty", "fourty", "sixty", "eighty", "hundred"};
    const char* lockOps[] = {"", "four", "six", "eight", "hund"};
    Ref<GameObject>* envButtons[] = {&screen->btn1, &screen->btn2, &screen->btn3, &screen->btn4, &screen->btn5};
    for (int k = 0; k < 5; ++k) {
        Rect rect{60.0f + 240.0f * static_cast<float>(k), 360, 200, 120};
        auto b = ButtonAt(choice, "btn" + std::to_string(k + 1), rect, screen, openOps[k]);
        // The lock overlay is the button's first child; on a locked environment it takes the press.
        auto lock = Element(b->gameObject(), "lock", rect);
        lock->AddComponent<Image>()->sprite = "lock";
        Label(b->gameObject(), "txtLevels", rect, std::to_string(20 * k + 1) + "-" + std::to_string(20 * k + 20));
        if (k == 0) {
            lock->SetActive(false);
        } else {
            b->interactable = false;
            lock->AddComponent<Button>()->onClick.Bind(screen, lockOps[k]);
        }
        *envButtons[k] = b->gameObject();
    }
    auto modeTwoButton = ButtonAt(choice, "btnMode2", {340, 200, 280, 100}, screen, "modetwo");
    Captioned(modeTwoButton, "Mode 2");
    auto modeThreeButton = ButtonAt(choice, "btnMode3", {660, 200, 280, 100}, screen, "modethree");
    Captioned(modeThreeButton, "Mode 3");
    Captioned(ButtonAt(choice, "btnBack", {40, 110, 200, 80}, screen, "btn_back"), "Back");
    RewardedCoinsParts coins = AddRewardedCoins(choice, screenObject, screen, {1040, 200, 200, 80},
                                                {1080, 530, 160, 60});
    GiveRewardedCoins(*screen, coins, canvas);

    Ref<GameObject>* panels[] = {&screen->mode1, &screen->mode2, &screen->mode3, &screen->mode4, &screen->mode5};
    Ref<GameObject> environmentGroup[5], modeGroup[5];
    for (int k = 0; k < 5; ++k) {
        auto panel = Element(canvas, "mode" + std::to_string(k + 1), kFullScreen);
        *panels[k] = panel;
        Ref<GameObject> environment = panel;
        if (k == 1 || k == 2) {
            environment = Element(panel, "pnEnvironment", kFullScreen);
            auto own = Element(panel, k == 1 ? "pnModeTwo" : "pnModeThree", kFullScreen);
            if (k == 1) LevelGrid(own, screen, "btnLevelm2_", 1, "btnSelectLevelm2", "lockm2", screen->levelsm2);
            else LevelGrid(own, screen, "btnLevelm3_", 1, "btnSelectLevelm3", "lockm3", screen->levelsm3);
            own->SetActive(false);  // until a mode button asks for it
            environmentGroup[k] = environment;
            modeGroup[k] = own;
        }
        LevelGrid(environment, screen, "btnLevel", 20 * k + 1, "btnSelectLevel", "lock", screen->levels);
        Captioned(ButtonAt(panel, "btnBackLevels", {40, 20, 200, 70}, screen, "exitlvel"), "Back");
        panel->SetActive(false);
    }

    // The second and third environment buttons show their mode-1 group; the mode buttons show the mode's own
    // and leave the choice panel for the level panel.
    for (int k : {1, 2}) {
        auto env = environmentGroup[k], own = modeGroup[k];
        Ref<GameObject> envButton = *envButtons[k];
        envButton->GetComponent<Button>()->onClick.AddListener([env, own] { ShowOnly(env, own); });
        auto modeButton = k == 1 ? modeTwoButton : modeThreeButton;
        Ref<GameObject> choicePanel = choice;
        modeButton->onClick.AddListener([env, own, choicePanel] {
            ShowOnly(own, env);
            if (choicePanel) choicePanel->SetActive(false);
        });
    }

    auto message = Element(canvas, "bgText", {240, 300, 800, 120});
    auto messageImage = message->AddComponent<Image>();
    messageImage->sprite = "message";
    messageImage->raycastTarget = false;  // a passing note: the locks beneath it stay pressable
    screen->textlvl = Label(message, "txtLevel", {260, 320, 760, 80}, "");
    message->SetActive(false);
    screen->bgtext = message;
}

}  // namespace drev::scenes
