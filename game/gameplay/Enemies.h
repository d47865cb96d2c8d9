#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// Counts the level's enemies: reports success when no enemy body is left in the scene, or three seconds
// after the number alive reaches zero. The kit lowers `myenemiesleft` at each death.
class EnemyLeft : public Behaviour {
public:
    static constexpr const char* kTypeName = "EnemyLeft";
    static void Describe(TypeBuilder<EnemyLeft>& t);

    int enemiesLeft = 0;
    int enterTotalEnimes = 0;
    Ref<Text> finalEnemyShowText;
    int myenemiesleft = 0;
    static StaticRef<EnemyLeft> instance;

    static constexpr double kFinishDelay = 3;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FinishScene();

private:
    bool finishPending_ = false;       // one scheduled FinishScene at a time
    std::vector<GameObject*> bodies_;  // the enemy bodies found this frame, the room kept for the next
};

// Creates the level's enemies from a template at its spawn points, then switches the counter on.
class EnemySpawner : public Behaviour {
public:
    static constexpr const char* kTypeName = "EnemySpawner";
    static void Describe(TypeBuilder<EnemySpawner>& t);

    Ref<GameObject> EnemyPrefab;
    std::vector<Ref<GameObject>> SpawnPositions;
    Ref<GameObject> EnemyLeftObject;

private:
    bool EnemyLeftEnabled = false;

public:
    void Start() override;
};

}  // namespace drev::game
