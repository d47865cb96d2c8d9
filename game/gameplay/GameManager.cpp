/*
 * Runs the end of a level, the pause and the buttons that leave the scene. LevelComplete and
 * GameOver each latch a flag and start a coroutine that swaps the panels, then after two seconds
 * silences the audio or stops time. Progress is read and written through a table of Preferences
 * accessors, one row per mode, so the same loop serves all three modes. The audio pause outlives
 * the scene, and the next Start lifts it.
 */
#include "game/gameplay/GameManager.h"

#include <array>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "game/progress/Preferences.h"
#include "game/shared/ChosenMode.h"

namespace drev::game {

StaticRef<GameManager> GameManager::instance;

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// A mode's current and unlocked level in the progress record.
struct ModeLevels {
    int (Preferences::*cur)() const;
    void (Preferences::*setCur)(int);
    int (Preferences::*open)() const;
    void (Preferences::*setOpen)(int);
};

// Getter and setter share a name in Preferences; the type of each struct member picks the
// overload. Row 0 is mode 1, hence the mode - 1 at each lookup.
constexpr ModeLevels kModeLevels[3] = {
    {&Preferences::Level, &Preferences::Level, &Preferences::LevelUnlock, &Preferences::LevelUnlock},
    {&Preferences::Levelm2, &Preferences::Levelm2, &Preferences::LevelUnlockm2, &Preferences::LevelUnlockm2},
    {&Preferences::Levelm3, &Preferences::Levelm3, &Preferences::LevelUnlockm3, &Preferences::LevelUnlockm3},
};

// The chosen modes in the order they are tested: 1, 2, 3, each on its own.
std::array<bool, 3> Chosen() {
    ChosenModes m = CurrentModes();
    return {m.m1, m.m2, m.m3};
}

}  // namespace

void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.field("pnLevelComplete", &GameManager::pnLevelComplete)
        .field("pnGamePlay", &GameManager::pnGamePlay)
        .field("pnGameOver", &GameManager::pnGameOver)
        .field("pnPause", &GameManager::pnPause)
        .field("nextButton", &GameManager::nextButton)
        .field("pnPleaseWait", &GameManager::pnPleaseWait)
        .field("levelManager", &GameManager::levelManager)
        .field("isCompleted", &GameManager::isCompleted)
        .field("isOver", &GameManager::isOver)
        .op("LevelComplete", &GameManager::LevelComplete)
        .op("GameOver", &GameManager::GameOver)
        .op("btn_Next", &GameManager::btn_Next)
        .op("btn_Replay", &GameManager::btn_Replay)
        .op("btn_MainMenu", &GameManager::btn_MainMenu)
        .op("btn_pause", &GameManager::btn_pause)
        .op("btn_resume", &GameManager::btn_resume);
}

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
    AudioListener::SetPause(false);  // a completed level leaves it set
    Show(pnPleaseWait, false);
    // The scene's own reference wins; the search is a fallback for one left unset.
    if (!levelManager) levelManager = FindObjectOfType<LevelManager>();
    if (!levelManager) Log::Write("No LevelManager in the gameplay scene: every mode counts 0 levels");
}

// Any mode other than 1 or 2 reads the third list, so callers must pass 1 to 3.
int GameManager::LevelCount(int mode) const {
    if (!levelManager) return 0;
    const auto& levels = mode == 1 ? levelManager->Levels : mode == 2 ? levelManager->Levelsm2 : levelManager->Levelsm3;
    return static_cast<int>(levels.size());
}

// The first outcome wins: after a game over this still sets isCompleted, but no completion panel
// appears and no level is unlocked. GameOver mirrors it.
void GameManager::LevelComplete() {
    if (isCompleted) return;
    isCompleted = true;
    Log::Write("Level Complete Fun");
    if (!isOver) StartCoroutine(waitlevelComplete());
}

void GameManager::GameOver() {
    if (isOver) return;
    isOver = true;
    Log::Write("Game Over Fun");
    if (!isCompleted) StartCoroutine(waitGameOver());
}

Routine GameManager::waitlevelComplete() {
    Log::Write("Level Complete");
    auto chosen = Chosen();
    for (int mode = 1; mode <= 3; ++mode) {
        if (!chosen[static_cast<std::size_t>(mode - 1)]) continue;
        const ModeLevels& m = kModeLevels[mode - 1];
        Preferences& prefs = Preferences::Instance();
        int cur = (prefs.*m.cur)(), open = (prefs.*m.open)(), count = LevelCount(mode);
        // Unlocks just when the newest open level was played. With 10 levels, finishing 3 while 3
        // is open opens 4; replaying 2 leaves 4 as it is.
        if (cur == open && open < count) (prefs.*m.setOpen)(open + 1);
        // On the last level there is nothing to go on to. A missing LevelManager gives a count of
        // 0, which hides the button too.
        if (cur >= count) Show(nextButton, false);
    }
    Show(pnGamePlay, false);
    Show(pnLevelComplete, true);
    co_await WaitForSeconds(2);
    AudioListener::SetPause(true);
}

Routine GameManager::waitGameOver() {
    Show(pnGameOver, true);
    Show(pnGamePlay, false);
    co_await WaitForSeconds(2);
    // Time stops after the wait, not before it, so the scene moves on for two seconds behind the
    // panel.
    Time::SetTimeScale(0);
}

// Moves the mode's current level on before loading, and stays on the last one: with 10 levels, 9
// becomes 10 and 10 stays.
void GameManager::btn_Next() {
    auto chosen = Chosen();
    for (int mode = 1; mode <= 3; ++mode) {
        if (!chosen[static_cast<std::size_t>(mode - 1)]) continue;
        const ModeLevels& m = kModeLevels[mode - 1];
        Preferences& prefs = Preferences::Instance();
        int cur = (prefs.*m.cur)();
        if (cur < LevelCount(mode)) (prefs.*m.setCur)(cur + 1);
    }
    Show(pnPleaseWait, true);
    SceneManager::LoadScene("LoadingScene");
}

// Leaves the recorded level untouched, so the same one is current when the loading scene starts.
void GameManager::btn_Replay() {
    Show(pnPleaseWait, true);
    SceneManager::LoadScene("LoadingScene");
}

void GameManager::btn_MainMenu() {
    // A pause or a game over leaves the scale at 0; time runs again before the coroutine begins
    // its half-second wait.
    Time::SetTimeScale(1);
    StartCoroutine(LoadMainMenu());
}

Routine GameManager::LoadMainMenu() {
    Show(pnPleaseWait, true);
    co_await WaitForSeconds(0.5);
    SceneManager::LoadScene("MainMenu");
}

void GameManager::btn_pause() {
    Time::SetTimeScale(0);
    Show(pnGamePlay, false);
    Show(pnPause, true);
}

// Undoes btn_pause step by step; a panel added to one must be added to the other.
void GameManager::btn_resume() {
    Time::SetTimeScale(1);
    Show(pnGamePlay, true);
    Show(pnPause, false);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::GameManager);
