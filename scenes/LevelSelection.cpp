#include "game/menus/LevelSelection.h"

#include <array>
#include <string>

#include "scenes/GamePlayLevels.h"
#include "scenes/GameScenes.h"
#include "scenes/Layout.h"
#include "scenes/SceneSounds.h"

namespace drev::scenes {

namespace {

// The names players see for kEnvironments, in the same order.
constexpr std::array<const char*, 5> kEnvironmentTitles = {"Desert town", "Harbour", "Forest", "Snow base",
                                                           "Night city"};
static_assert(kEnvironmentTitles.size() == std::tuple_size_v<decltype(kEnvironments)>);

// What each mode is, in one line.
constexpr const char* kModeOne = "Mode 1 - Campaign: twenty levels in each place; clear one place to open the next";
constexpr const char* kModeTwo = "Twenty operations, through every place in turn";
constexpr const char* kModeThree = "Twenty harder operations with bigger squads";

// A padlock in a corner of a locked button, clear of its caption: the top right of a level button, the bottom
// right of an environment's card, under its picture.
Rect TopRightCorner(Rect button, float side) {
    return {button.x + button.width - side - 6, button.y + button.height - side - 6, side, side};
}
Rect BottomRightCorner(Rect button, float side) {
    return {button.x + button.width - side - 6, button.y + 4, side, side};
}

// Twenty level buttons in a grid of five by four, each passing its level number and carrying its lock: a
// padlock in a corner, so the number stays readable while the level is locked.
void LevelGrid(Ref<GameObject> panel, Ref<game::LevelSelection> screen, const std::string& prefix, int first,
               const char* operation, const char* lockChild, std::vector<Ref<Button>>& into) {
    for (int i = 0; i < 20; ++i) {
        int level = first + i;
        Rect rect{130.0f + 210.0f * static_cast<float>(i % 5), 440.0f - 110.0f * static_cast<float>(i / 5), 180, 90};
        auto b = ButtonAt(panel, prefix + std::to_string(level), rect, screen, operation, {Value(level)});
        Label(b->gameObject(), "txtNumber", {rect.x + 40, rect.y + 15, rect.width - 80, rect.height - 30},
              std::to_string(level))
            ->fontSize = 34;
        Picture(b->gameObject(), lockChild, TopRightCorner(rect, 30), "padlock")->raycastTarget = false;
        into.push_back(b);
    }
}

// A level panel's heading and its way back, at the top, clear of a banner.
void LevelPanelTop(Ref<GameObject> group, const std::string& title) {
    Label(group, "txtPanelTitle", {340, 550, 600, 60}, title);
}

// Only one group of buttons shows on a panel that both families use.
void ShowOnly(Ref<GameObject> shown, Ref<GameObject> hidden) {
    if (shown) shown->SetActive(true);
    if (hidden) hidden->SetActive(false);
}

std::string Levels(int k) { return std::to_string(20 * k + 1) + "-" + std::to_string(20 * k + 20); }

}  // namespace

namespace {

// The lock message, in the strip between the cards and the mode buttons, so it covers neither.
void AddLockMessage(Ref<GameObject> canvas, game::LevelSelection& screen) {
    auto message = Element(canvas, "bgText", {240, 250, 800, 46});
    auto messageImage = message->AddComponent<Image>();
    messageImage->sprite = "message";
    messageImage->raycastTarget = false;  // a passing note: nothing beneath it is kept from a press
    screen.textlvl = Label(message, "txtLevel", {250, 253, 780, 40}, "");
    screen.textlvl->fontSize = 22;
    message->SetActive(false);
    screen.bgtext = message;
}

}  // namespace

// The selection screen. Its choice panel holds the five environments of mode 1 and the buttons of modes 2
// and 3. The panels mode2 and mode3 serve both families, so each holds two groups: "pnEnvironment" (the
// mode-1 levels of that environment) and "pnModeTwo" / "pnModeThree" (that mode's own levels); the button
// that opens the panel shows its group and hides the other.
void BuildLevelSelection() {
    auto screenObject = GameObject::Create("LevelSelection");
    auto screen = screenObject->AddComponent<game::LevelSelection>();
    screen->lockSprite = "padlock";
    screen->lockSpritem2 = "padlock";
    screen->lockSpritem3 = "padlock";

    auto canvas = CanvasRoot("Canvas", 0);
    MenuMusic(*canvas);
    Anchored(Picture(canvas, "imgBackground", kFullScreen, "selection_background"), Anchor::Stretch);

    auto choice = Anchored(Element(canvas, "pnModeSelection", kFullScreen), Anchor::Stretch);
    screen->modeslection = choice;
    Anchored(Label(choice, "txtTitle", {340, 550, 600, 60}, "Choose where to play"), Anchor::Top);
    Label(choice, "txtModeOne", {60, 515, 1160, 30}, kModeOne)->fontSize = 22;

    // Each environment of mode 1 is a card: its picture, its name and its levels; a locked one shows a
    // padlock in its corner and takes the press on its lock, which tells what opens it.
    const char* openOps[] = {"twenty", "fourty", "sixty", "eighty", "hundred"};
    const char* lockOps[] = {"", "four", "six", "eight", "hund"};
    Ref<GameObject>* envButtons[] = {&screen->btn1, &screen->btn2, &screen->btn3, &screen->btn4, &screen->btn5};
    for (int k = 0; k < 5; ++k) {
        Rect rect{60.0f + 240.0f * static_cast<float>(k), 300, 200, 205};
        auto b = ButtonAt(choice, "btn" + std::to_string(k + 1), rect, screen, openOps[k]);
        // The lock is the button's first child; on a locked environment it takes the press over the whole
        // card (its own picture is nothing: the padlock in the corner shows the lock).
        auto lock = Element(b->gameObject(), "lock", rect);
        lock->AddComponent<Image>()->color = {0, 0, 0, 0};
        Picture(lock, "imgPadlock", BottomRightCorner(rect, 34), "padlock")->raycastTarget = false;
        Picture(b->gameObject(), "imgPreview", {rect.x + 10, rect.y + 75, 180, 120}, "preview:env/" + std::to_string(k))
            ->raycastTarget = false;
        Label(b->gameObject(), "txtName", {rect.x, rect.y + 38, rect.width, 34}, kEnvironmentTitles[k])->fontSize = 24;
        Label(b->gameObject(), "txtLevels", {rect.x + 12, rect.y + 6, 146, 30}, "Levels " + Levels(k))->fontSize = 19;
        if (k == 0) {
            lock->SetActive(false);
        } else {
            b->interactable = false;
            lock->AddComponent<Button>()->onClick.Bind(screen, lockOps[k]);
        }
        *envButtons[k] = b->gameObject();
    }
    auto modeTwoButton = ButtonAt(choice, "btnMode2", {160, 160, 300, 80}, screen, "modetwo");
    Captioned(modeTwoButton, "Mode 2");
    Label(choice, "txtModeTwo", {60, 110, 500, 40}, kModeTwo)->fontSize = 20;
    auto modeThreeButton = ButtonAt(choice, "btnMode3", {820, 160, 300, 80}, screen, "modethree");
    Captioned(modeThreeButton, "Mode 3");
    Label(choice, "txtModeThree", {720, 110, 500, 40}, kModeThree)->fontSize = 20;
    Captioned(Anchored(ButtonAt(choice, "btnBack", {40, 550, 160, 60}, screen, "btn_back"), Anchor::TopLeft), "Back");
    RewardedCoinsParts coins = AddRewardedCoins(choice, screenObject, screen, {540, 160, 200, 80},
                                                {1120, 555, 120, 50});
    Anchored(coins.counter, Anchor::TopRight);
    Anchored(coins.button, Anchor::Bottom);
    GiveRewardedCoins(*screen, coins, canvas);

    Ref<GameObject>* panels[] = {&screen->mode1, &screen->mode2, &screen->mode3, &screen->mode4, &screen->mode5};
    Ref<GameObject> environmentGroup[5], modeGroup[5];
    for (int k = 0; k < 5; ++k) {
        auto panel = Anchored(Element(canvas, "mode" + std::to_string(k + 1), kFullScreen), Anchor::Stretch);
        *panels[k] = panel;
        Ref<GameObject> environment = panel;
        if (k == 1 || k == 2) {
            environment = Anchored(Element(panel, "pnEnvironment", kFullScreen), Anchor::Stretch);
            auto own = Anchored(Element(panel, k == 1 ? "pnModeTwo" : "pnModeThree", kFullScreen), Anchor::Stretch);
            LevelPanelTop(own, k == 1 ? "Mode 2 - operations" : "Mode 3 - hard operations");
            if (k == 1) LevelGrid(own, screen, "btnLevelm2_", 1, "btnSelectLevelm2", "lockm2", screen->levelsm2);
            else LevelGrid(own, screen, "btnLevelm3_", 1, "btnSelectLevelm3", "lockm3", screen->levelsm3);
            own->SetActive(false);  // until a mode button asks for it
            environmentGroup[k] = environment;
            modeGroup[k] = own;
        }
        LevelPanelTop(environment, std::string(kEnvironmentTitles[k]) + " - levels " + Levels(k));
        LevelGrid(environment, screen, "btnLevel", 20 * k + 1, "btnSelectLevel", "lock", screen->levels);
        Captioned(Anchored(ButtonAt(panel, "btnBackLevels", {40, 550, 160, 60}, screen, "exitlvel"), Anchor::TopLeft),
                  "Back");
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

    AddLockMessage(canvas, *screen);
}

}  // namespace drev::scenes
