#pragma once

#include "engine/core/GameObject.h"
#include "game/gameplay/LevelManager.h"

namespace drev::game {

// Decides how a level ends: the first report, success or failure, wins. On success it opens the next level of
// the chosen mode; on failure it stops game time. It owns the pause and every way out of the gameplay scene.
class GameManager : public Behaviour {
public:
    static constexpr const char* kTypeName = "GameManager";
    static void Describe(TypeBuilder<GameManager>& t);

    Ref<GameObject> pnLevelComplete;
    Ref<GameObject> pnGamePlay;
    Ref<GameObject> pnGameOver;
    Ref<GameObject> pnPause;
    Ref<GameObject> nextButton;
    Ref<GameObject> pnPleaseWait;
    Ref<LevelManager> levelManager;
    bool isCompleted = false;
    bool isOver = false;
    static StaticRef<GameManager> instance;

    void Awake() override;
    void Start() override;

    void LevelComplete();
    void GameOver();

    void btn_Next();
    void btn_Replay();
    void btn_MainMenu();
    void btn_pause();
    void btn_resume();

private:
    Routine waitlevelComplete();
    Routine waitGameOver();
    Routine LoadMainMenu();
    // Levels of mode 1, 2 or 3 in this scene.
    int LevelCount(int mode) const;
};

}  // namespace drev::game
