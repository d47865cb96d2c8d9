/*
 * Sets the gameplay scene up once, in Start, from the saved levels and the chosen mode. One of
 * five environments is shown by the mode-1 level, whatever the mode; then SetUpMode runs for each
 * mode that is on, settling the level number, placing the player and switching on the level
 * object. The modes share that code, with ModeSetup carrying what differs between them.
 */
#include "game/gameplay/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "game/progress/Preferences.h"
#include "game/shared/ChosenMode.h"

namespace drev::game {

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.field("Levels", &LevelManager::Levels)
        .field("Levelsm2", &LevelManager::Levelsm2)
        .field("Levelsm3", &LevelManager::Levelsm3)
        .field("Player", &LevelManager::Player)
        .field("respawnPlayer", &LevelManager::respawnPlayer)
        .field("playerSpawns", &LevelManager::playerSpawns)
        .field("playerSpawnsm2", &LevelManager::playerSpawnsm2)
        .field("playerSpawnsm3", &LevelManager::playerSpawnsm3)
        .field("mode1", &LevelManager::mode1)
        .field("mode2", &LevelManager::mode2)
        .field("mode3", &LevelManager::mode3)
        .field("mode4", &LevelManager::mode4)
        .field("mode5", &LevelManager::mode5)
        .readOnly("curLevel", &LevelManager::curLevel)
        .readOnly("curLevelm2", &LevelManager::curLevelm2)
        .readOnly("curLevelm3", &LevelManager::curLevelm3)
        .field("testLevelm2", &LevelManager::testLevelm2)
        .field("testLevelNumm2", &LevelManager::testLevelNumm2)
        .field("testLevelm3", &LevelManager::testLevelm3)
        .field("testLevelNumm3", &LevelManager::testLevelNumm3)
        .field("testLevel", &LevelManager::testLevel)
        .field("testLevelNum", &LevelManager::testLevelNum);
}

// What SetUpMode needs to know of one mode, built on the spot by Start. cur refers to the
// manager's own member, so it can be written through a const ModeSetup; spawns and levels are
// references too, so a ModeSetup must not outlive the manager.
struct LevelManager::ModeSetup {
    const char* name;
    bool test;
    int testNum;
    int& cur;
    // Level, Levelm2 and Levelm3 each name both a getter and a setter in Preferences; the types of
    // these two pointers pick the overload.
    int (Preferences::*get)() const;
    void (Preferences::*set)(int);
    const std::vector<Ref<GameObject>>& spawns;
    const std::vector<Ref<GameObject>>& levels;
};

namespace {

// The element for level `level` (from 1); a level outside the array uses the nearest element, with a line
// in the log, rather than reading past either end.
Ref<GameObject> ElementFor(const std::vector<Ref<GameObject>>& array, int level, const char* mode, const char* what) {
    if (array.empty()) {
        Log::Write(std::string("No ") + what + " for " + mode + "; skipped");
        return nullptr;
    }
    int count = static_cast<int>(array.size());
    // With 5 elements, level 7 uses level 5 (index 4) and level 0 uses level 1 (index 0). The
    // empty array is dealt with above because clamp needs 1 <= count.
    int used = std::clamp(level, 1, count);
    if (used != level)
        Log::Write(std::string(mode) + " level " + std::to_string(level) + " is outside 1.." + std::to_string(count) +
                   "; using the " + what + " of level " + std::to_string(used));
    const Ref<GameObject>& e = array[static_cast<std::size_t>(used - 1)];
    if (!e) Log::Write(std::string("The ") + what + " of " + mode + " level " + std::to_string(used) + " is missing");
    return e;
}

}  // namespace

void LevelManager::ShowEnvironment(int level) {
    // Outside 1..100 the environments stay as the scene has them.
    if (level < 1 || level > 100) return;
    // Level 20 gives 19 / 20 = 0, level 21 gives 1 and level 100 gives 4.
    int band = (level - 1) / 20;  // 0..4, both ends of each band inclusive
    Ref<GameObject>* envs[] = {&mode1, &mode2, &mode3, &mode4, &mode5};
    for (int i = 0; i < 5; ++i)
        if (*envs[i]) (*envs[i])->SetActive(i == band);
}

void LevelManager::SetUpMode(const ModeSetup& m) {
    Preferences& prefs = Preferences::Instance();
    if (m.test) {
        // A test level is also stored, replacing the player's own level for this mode in
        // Preferences.
        m.cur = m.testNum;
        (prefs.*m.set)(m.testNum);
    } else {
        m.cur = (prefs.*m.get)();
    }
    if (Player && respawnPlayer) {
        // Without a spawn point the player stays where the scene put it.
        if (auto spawn = ElementFor(m.spawns, m.cur, m.name, "spawn point")) {
            Player->transform.SetPosition(spawn->transform.position());
            Player->transform.SetRotation(spawn->transform.rotation());
        }
    }
    // Nothing here switches the other level objects off, so they have to start inactive in the
    // scene.
    if (auto level = ElementFor(m.levels, m.cur, m.name, "level object")) level->SetActive(true);
    Log::Write("True");
    Log::Write("level " + std::to_string((Preferences::Instance().*m.get)()));
}

void LevelManager::Start() {
    ShowEnvironment(Preferences::Instance().Level());
    ChosenModes modes = CurrentModes();
    if (!modes.fromSelection) Log::Write("No mode was chosen in this run; playing mode 1");
    if (modes.m1)
        SetUpMode({"mode 1", testLevel, testLevelNum, curLevel, &Preferences::Level, &Preferences::Level, playerSpawns,
                   Levels});
    if (modes.m2)
        SetUpMode({"mode 2", testLevelm2, testLevelNumm2, curLevelm2, &Preferences::Levelm2, &Preferences::Levelm2,
                   playerSpawnsm2, Levelsm2});
    if (modes.m3)
        SetUpMode({"mode 3", testLevelm3, testLevelNumm3, curLevelm3, &Preferences::Levelm3, &Preferences::Levelm3,
                   playerSpawnsm3, Levelsm3});
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::LevelManager);
