/*
 * Runs the screen where the player picks a mode, an environment and a level. Start reads the saved
 * coins and unlock counters, opens environment buttons and locks level buttons; from then on
 * button operations switch panels and set the mode flags. Picking a level stores its number in
 * Preferences and loads the loading scene after a short delay. Rewarded coins go from EarnCoins
 * through the video's callback to CompleteMethod and animate, and OnDestroy deals with those still
 * in flight.
 */
#include "game/menus/LevelSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/store/PlayerPrefs.h"
#include "game/progress/Preferences.h"
#include "game/shared/BackKey.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

StaticRef<LevelSelection> LevelSelection::instance;

void LevelSelection::Describe(TypeBuilder<LevelSelection>& t) {
    t.field("rewardprefab", &LevelSelection::rewardprefab)
        .field("destination", &LevelSelection::destination)
        .field("parent", &LevelSelection::parent)
        .field("amount", &LevelSelection::amount)
        .readOnly("Coins", &LevelSelection::Coins)
        .field("RewardedCoinsButton", &LevelSelection::RewardedCoinsButton)
        .property("coinsInFlight", &LevelSelection::coinsInFlight)
        .field("bgtext", &LevelSelection::bgtext)
        .field("textlvl", &LevelSelection::textlvl)
        .field("btn1", &LevelSelection::btn1)
        .field("btn2", &LevelSelection::btn2)
        .field("btn3", &LevelSelection::btn3)
        .field("btn4", &LevelSelection::btn4)
        .field("btn5", &LevelSelection::btn5)
        .field("modeslection", &LevelSelection::modeslection)
        .field("mode1", &LevelSelection::mode1)
        .field("mode2", &LevelSelection::mode2)
        .field("mode3", &LevelSelection::mode3)
        .field("mode4", &LevelSelection::mode4)
        .field("mode5", &LevelSelection::mode5)
        .field("levelsm2", &LevelSelection::levelsm2)
        .field("m1", &LevelSelection::m1)
        .field("m2", &LevelSelection::m2)
        .field("m3", &LevelSelection::m3)
        .field("levels", &LevelSelection::levels)
        .field("levelsm3", &LevelSelection::levelsm3)
        .field("lockSprite", &LevelSelection::lockSprite)
        .field("lockSpritem2", &LevelSelection::lockSpritem2)
        .field("lockSpritem3", &LevelSelection::lockSpritem3)
        .field("multipleLocks", &LevelSelection::multipleLocks)
        .field("multipleLockSprite", &LevelSelection::multipleLockSprite)
        .field("multipleLockSpritem2", &LevelSelection::multipleLockSpritem2)
        .field("multipleLockSpritem3", &LevelSelection::multipleLockSpritem3)
        .op("modeone", &LevelSelection::modeone)
        .op("modetwo", &LevelSelection::modetwo)
        .op("modethree", &LevelSelection::modethree)
        .op("twenty", &LevelSelection::twenty)
        .op("fourty", &LevelSelection::fourty)
        .op("sixty", &LevelSelection::sixty)
        .op("eighty", &LevelSelection::eighty)
        .op("hundred", &LevelSelection::hundred)
        .op("exitlvel", &LevelSelection::exitlvel)
        .op("four", &LevelSelection::four)
        .op("six", &LevelSelection::six)
        .op("eight", &LevelSelection::eight)
        .op("hund", &LevelSelection::hund)
        .op("btnSelectLevel", &LevelSelection::btnSelectLevel)
        .op("btnSelectLevelm2", &LevelSelection::btnSelectLevelm2)
        .op("btnSelectLevelm3", &LevelSelection::btnSelectLevelm3)
        .op("btn_back", &LevelSelection::btn_back)
        .op("BackKey", &LevelSelection::BackKey)
        .op("EarnCoins", &LevelSelection::EarnCoins)
        .op("CompleteMethod", &LevelSelection::CompleteMethod)
        .op("animate", &LevelSelection::animate);
}

// The chooser pointer uses shared_ptr's aliasing form: it points at the ModeChooser base but
// shares ownership of the whole component, so whoever holds it keeps the flags alive too.
void LevelSelection::Awake() {
    instance = this;
    // Held with this object, so the flags are read as they are whenever the gameplay scene asks.
    ChooseModesWith(std::shared_ptr<const ModeChooser>(shared_from_this(), this));
}

void LevelSelection::Start() {
    Coins = PlayerPrefs::GetInt(RewardedCoins::kCoinsKey, 0);

    // Environment k opens once mode 1's counter exceeds 20(k−1); the counter is read afresh for each test.
    const std::pair<Ref<GameObject>*, const char*> environments[] = {
        {&btn2, "btn2"}, {&btn3, "btn3"}, {&btn4, "btn4"}, {&btn5, "btn5"}};
    // A counter of 45 passes the tests at 20 and 40 and fails those at 60 and 80, so btn2 and btn3
    // open. A counter of exactly 20 opens nothing, because the limit has to be exceeded.
    for (int k = 0; k < 4; ++k) {
        if (Preferences::Instance().LevelUnlock() <= kEnvironmentSize * (k + 1)) continue;
        // A passed limit opens the lower environments again as well. Opening twice changes
        // nothing, but a missing button is reported once per passed limit: with 45, a missing btn2
        // is reported twice.
        for (int j = 0; j <= k; ++j) OpenEnvironment(*environments[j].first, environments[j].second);
    }

    // Mode 1 is the starting choice, so a level picked before any mode operation has run still
    // carries a mode to gameplay.
    m1 = true;
    // WaitForSeconds counts game time, so with a scale left at 0 neither the lock message would
    // disappear nor the chosen level load.
    Time::SetTimeScale(1);

    // The three calls differ only in their data. The lambdas capture nothing, which lets them
    // convert to the plain function pointer that LockLevels takes.
    LockLevels(
        levels, [] { return static_cast<int>(Preferences::Instance().LevelUnlock()); }, "lock", lockSprite,
        multipleLockSprite, "levels", "multipleLockSprite");
    LockLevels(
        levelsm2, [] { return static_cast<int>(Preferences::Instance().LevelUnlockm2()); }, "lockm2", lockSpritem2,
        multipleLockSpritem2, "levelsm2", "multipleLockSpritem2");
    LockLevels(
        levelsm3, [] { return static_cast<int>(Preferences::Instance().LevelUnlockm3()); }, "lockm3", lockSpritem3,
        multipleLockSpritem3, "levelsm3", "multipleLockSpritem3");
}

// Makes the button pressable and hides its first child, so the lock overlay has to stay at child
// index 0. The button component and the overlay are handled separately: when one is missing it is
// logged and the other is still updated.
void LevelSelection::OpenEnvironment(const Ref<GameObject>& button, const char* field) {
    if (!button) return LogMissing(*this, field);
    if (auto b = button->GetComponent<Button>()) b->interactable = true;
    else LogMissing(*this, std::string(field) + "'s button");
    if (button->childCount() > 0) button->GetChild(0)->SetActive(false);
    else LogMissing(*this, std::string(field) + "'s lock overlay");
}

// Index i stands for level i + 1, which is open while i is below the counter: a counter of 3 opens
// indices 0 to 2 and locks the rest. A missing button, lock child or image is logged and skipped,
// so the remaining buttons still get their state.
void LevelSelection::LockLevels(std::vector<Ref<Button>>& buttons, int (*counter)(), const char* child,
                                const std::string& single, const std::vector<std::string>& perLevel,
                                const char* arrayField, const char* picturesField) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The label used in log lines, such as levelsm2[4] for the fifth button of mode 2.
        const std::string entry = std::string(arrayField) + "[" + std::to_string(i) + "]";
        Ref<Button>& button = buttons[i];
        if (!button) {
            LogMissing(*this, entry);
            continue;
        }
        Ref<GameObject> lock;
        // The first child with the matching name is taken. If none matches, lock stays empty and
        // both branches below report it.
        for (auto& c : button->object().children())
            if (c->name() == child) {
                lock = Ref<GameObject>(c);
                break;
            }
        int unlocked = counter();
        // The clamp is applied for each button, but the log line is tied to index 0, so one call
        // reports a damaged counter at most once.
        if (unlocked < 1) {
            // A damaged counter must not lock a mode's first level, which is always open.
            if (i == 0)
                Log::Write(std::string(arrayField) + ": stored unlock counter " + std::to_string(unlocked) +
                           " is below 1; level 1 stays open");
            unlocked = 1;
        }
        // The clamp above has made unlocked at least 1, so index 0 never takes this branch.
        if (static_cast<long long>(i) >= unlocked) {
            // Disabled before the lock picture is looked up, so a level whose lock child or image
            // is missing is still closed to the player.
            button->SetEnabled(false);
            if (!lock) {
                LogMissing(*this, entry + "'s child " + child);
                continue;
            }
            auto image = lock->GetComponent<Image>();
            if (!image) {
                LogMissing(*this, entry + "'s " + child + " image");
                continue;
            }
            // Without multipleLocks all locked levels of the mode share one picture; with it,
            // button i takes picture i. Given ten pictures and twelve buttons, indices 10 and 11
            // fall back to the shared one.
            if (!multipleLocks) {
                image->sprite = single;
            } else if (i < perLevel.size()) {
                image->sprite = perLevel[i];
            } else {
                // Too few pictures for the buttons: the mode's single lock still shows the level as locked.
                LogMissing(*this, std::string(picturesField) + "[" + std::to_string(i) + "]");
                image->sprite = single;
            }
        } else {
            button->SetEnabled(true);
            if (lock) lock->SetActive(false);
            else LogMissing(*this, entry + "'s child " + child);
        }
    }
}

// Each mode operation sets all three flags, so exactly one is true afterwards; chosenModes passes
// them on as they stand. Only mode1 to mode3 are switched here: modeslection, mode4 and mode5 keep
// their state.
void LevelSelection::modeone() {
    m1 = true;
    m2 = false;
    m3 = false;
    SetShown(mode1, true, *this, "mode1");
    SetShown(mode2, false, *this, "mode2");
    SetShown(mode3, false, *this, "mode3");
}

void LevelSelection::modetwo() {
    m2 = true;
    m1 = false;
    m3 = false;
    SetShown(mode1, false, *this, "mode1");
    SetShown(mode2, true, *this, "mode2");
    SetShown(mode3, false, *this, "mode3");
}

void LevelSelection::modethree() {
    SetShown(mode1, false, *this, "mode1");
    SetShown(mode2, false, *this, "mode2");
    SetShown(mode3, true, *this, "mode3");
    m3 = true;
    m1 = false;
    m2 = false;
}

// Panels are numbered from 1 and the table from 0, hence k + 1: panel 3 shows mode3 and hides the
// other four.
void LevelSelection::ShowOnlyPanel(int panel) {
    const std::pair<Ref<GameObject>*, const char*> panels[] = {
        {&mode1, "mode1"}, {&mode2, "mode2"}, {&mode3, "mode3"}, {&mode4, "mode4"}, {&mode5, "mode5"}};
    for (int k = 0; k < 5; ++k) SetShown(*panels[k].first, k + 1 == panel, *this, panels[k].second);
}

// Leaves the choice for an environment's level panel.
void LevelSelection::ShowLevelPanel(int panel) {
    SetShown(modeslection, false, *this, "modeslection");
    ShowOnlyPanel(panel);
}

// These five leave m1, m2 and m3 alone; for mode 1, btnSelectLevel sets the flags once a level is
// picked.
void LevelSelection::twenty() { ShowLevelPanel(1); }
void LevelSelection::fourty() { ShowLevelPanel(2); }
void LevelSelection::sixty() { ShowLevelPanel(3); }
void LevelSelection::eighty() { ShowLevelPanel(4); }
void LevelSelection::hundred() { ShowLevelPanel(5); }

// Reverses ShowLevelPanel. The active state of modeslection must stay the opposite of the level
// panels', because BackKey reads it to tell which of the two is up.
void LevelSelection::exitlvel() {
    SetShown(modeslection, true, *this, "modeslection");
    ShowOnlyPanel(0);
}

// With presses at 0 s and 1.5 s, the first timer hides the text at 2 s and the second finds it
// already hidden at 3.5 s.
void LevelSelection::LockMessage(const char* message) {
    SetShown(bgtext, true, *this, "bgtext");
    if (textlvl) textlvl->text = message;
    else LogMissing(*this, "textlvl");
    // Each press hides the message on its own clock; none is cancelled.
    StartCoroutine(text_disable());
}

// The level numbers in these texts are the limits tested in Start, written out by hand: 20, 40, 60
// and 80. A change to kEnvironmentSize has to be repeated here.
void LevelSelection::four() { LockMessage("Complete 20 level to unlock this environment"); }
void LevelSelection::six() { LockMessage("Complete 40 level to unlock this environment"); }
void LevelSelection::eight() { LockMessage("Complete 60 level to unlock this environment"); }
void LevelSelection::hund() { LockMessage("Complete 80 level to unlock this environment"); }

Routine LevelSelection::text_disable() {
    co_await WaitForSeconds{kMessageSeconds};
    SetShown(bgtext, false, *this, "bgtext");
}

// Sets the flags itself because the environment panels can be reached without modeone; after an
// earlier modetwo, m2 would otherwise still be set and gameplay would be told mode 2.
void LevelSelection::btnSelectLevel(int levelNum) {
    m1 = true;
    m2 = false;
    m3 = false;
    Preferences::Instance().Level(levelNum);
    StartCoroutine(LoadLoading());
}

void LevelSelection::btnSelectLevelm2(int levelNumm2) {
    // The mode flags stay as they are: mode 2 was chosen with modetwo.
    Preferences::Instance().Levelm2(levelNumm2);
    StartCoroutine(LoadLoading());
}

// Relies on modethree having run first, as the flags are not touched here and would otherwise
// still name the previous mode.
void LevelSelection::btnSelectLevelm3(int levelNumm3) {
    Preferences::Instance().Levelm3(levelNumm3);
    StartCoroutine(LoadLoading());
}

// The callers store the level number before starting this coroutine, so it is already in
// Preferences when the next scene loads.
Routine LevelSelection::LoadLoading() {
    co_await WaitForSeconds{kLoadDelay};
    SceneManager::LoadScene("LoadingScene");
}

void LevelSelection::btn_back() { SceneManager::LoadScene("CarShop"); }

void LevelSelection::Update() {
    RewardedCoins::ShowButtonWhenReady(RewardedCoinsButton);
    if (BackKeyDown()) BackKey();
}

// An inactive modeslection is the sign that a level panel is open. If the reference is missing,
// the key falls through to btn_back and still leaves the screen.
void LevelSelection::BackKey() {
    // A level panel goes back to the choice, the choice to the shop, as their Back buttons do.
    if (modeslection && !modeslection->activeSelf()) return exitlvel();
    btn_back();
}

// Leaving in the middle of the coin animation hands the coins still in flight to PayInFlight,
// together with this screen's total.
void LevelSelection::OnDestroy() { rewards_.PayInFlight(Coins); }

// The selection screen's press makes no sound.
void LevelSelection::EarnCoins() {
    RewardedCoins::RequestVideo(*this, [this](bool completed, std::string advertiser) {
        CompleteMethod(completed, std::move(advertiser));
    });
}

// A video that was not completed starts no animation and so pays nothing.
void LevelSelection::CompleteMethod(bool completed, std::string /*advertiser*/) {
    if (completed) animate();
}

// The callback pays one coin per call into Coins, so the sum paid depends on how often Animate
// calls it.
void LevelSelection::animate() {
    rewards_.Animate(*this, {rewardprefab, destination, parent, amount, RewardedCoinsButton},
                     [this] { RewardedCoins::Pay(Coins, 1); });
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::LevelSelection);
