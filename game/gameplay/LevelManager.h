#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace drev::game {

// Picks what of the gameplay scene takes part in this run: the environment of the current mode-1 level, the
// level object of the chosen mode's current level, and the player's spawn point. Its level arrays are the
// level counts of the modes.
class LevelManager : public Behaviour {
public:
    static constexpr const char* kTypeName = "LevelManager";
    static void Describe(TypeBuilder<LevelManager>& t);

    std::vector<Ref<GameObject>> Levels;
    std::vector<Ref<GameObject>> Levelsm2;
    std::vector<Ref<GameObject>> Levelsm3;
    Ref<GameObject> Player;
    bool respawnPlayer = false;
    std::vector<Ref<GameObject>> playerSpawns;
    std::vector<Ref<GameObject>> playerSpawnsm2;
    std::vector<Ref<GameObject>> playerSpawnsm3;
    Ref<GameObject> mode1, mode2, mode3, mode4, mode5;

private:
    int curLevel = 0;
    int curLevelm2 = 0;
    int curLevelm3 = 0;

public:
    bool testLevelm2 = false;
    int testLevelNumm2 = 1;
    bool testLevelm3 = false;
    int testLevelNumm3 = 1;
    bool testLevel = false;
    int testLevelNum = 1;

    void Start() override;

private:
    struct ModeSetup;
    void SetUpMode(const ModeSetup& m);
    void ShowEnvironment(int level);
};

}  // namespace drev::game
