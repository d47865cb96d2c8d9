/*
 * Spawns the enemies and watches for the level's end by two separate routes: a count of tagged
 * bodies in the scene, and a counter of the living that is lowered from outside. Both end in
 * GameManager::LevelComplete, which ignores repeats, so the routes may overlap. The spawner
 * creates its enemies before it enables the counter, because a counter running over an empty scene
 * would report success at once.
 */
#include "game/gameplay/Enemies.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "game/gameplay/GameManager.h"

namespace drev::game {

StaticRef<EnemyLeft> EnemyLeft::instance;

namespace {
void ReportSuccess() {
    if (GameManager::instance) GameManager::instance->LevelComplete();
    else Log::Write("EnemyLeft: no GameManager to report success to");
}
}  // namespace

void EnemyLeft::Describe(TypeBuilder<EnemyLeft>& t) {
    t.field("enemiesLeft", &EnemyLeft::enemiesLeft)
        .field("enterTotalEnimes", &EnemyLeft::enterTotalEnimes)
        .field("finalEnemyShowText", &EnemyLeft::finalEnemyShowText)
        .field("myenemiesleft", &EnemyLeft::myenemiesleft)
        .op("FinishScene", &EnemyLeft::FinishScene);
}

void EnemyLeft::Awake() { instance = this; }

// Overwrites whatever count the scene stored, so the total is the one number to set.
void EnemyLeft::Start() { myenemiesleft = enterTotalEnimes; }

void EnemyLeft::Update() {
    bodies_.clear();
    CurrentWorld().FindAllWithTag("Flesh", bodies_);
    enemiesLeft = static_cast<int>(bodies_.size());
    // Runs again each frame while no body is left; LevelComplete acts on the first call.
    if (enemiesLeft == 0) {
        Log::Write("SceneON");
        ReportSuccess();
    }
    // Asked again every frame while it holds; one pending call gives the same outcome at the same time.
    if (myenemiesleft <= 0 && !finishPending_) {
        // Set before scheduling, and cleared by FinishScene; without it each frame of the
        // three-second wait would queue another call.
        finishPending_ = true;
        Invoke(&EnemyLeft::FinishScene, kFinishDelay);
    }
    if (finalEnemyShowText)
        finalEnemyShowText->text = std::to_string(myenemiesleft) + "/" + std::to_string(enterTotalEnimes);
}

void EnemyLeft::FinishScene() {
    finishPending_ = false;
    ReportSuccess();
}

void EnemySpawner::Describe(TypeBuilder<EnemySpawner>& t) {
    t.field("EnemyPrefab", &EnemySpawner::EnemyPrefab)
        .field("SpawnPositions", &EnemySpawner::SpawnPositions)
        .field("EnemyLeftObject", &EnemySpawner::EnemyLeftObject)
        .readOnly("EnemyLeftEnabled", &EnemySpawner::EnemyLeftEnabled);
}

// A missing template stops the spawning, while a missing point costs just its own enemy; in both
// cases the counter is still switched on below.
void EnemySpawner::Start() {
    if (!EnemyPrefab) Log::Write("EnemySpawner: no enemy template; nobody spawned");
    for (const auto& point : SpawnPositions) {
        if (!EnemyPrefab) break;
        if (!point) {
            Log::Write("EnemySpawner: a spawn point is missing; skipped");
            continue;
        }
        Instantiate(*EnemyPrefab, point->transform.position(), point->transform.rotation());
    }
    if (EnemyLeftEnabled) return;
    auto counter = EnemyLeftObject ? EnemyLeftObject->GetComponent<EnemyLeft>() : nullptr;
    if (!counter) {
        Log::Write("EnemySpawner: no EnemyLeft to switch on");
        return;
    }
    counter->SetEnabled(true);
    EnemyLeftEnabled = true;
    Log::Write("Enemy Left Enabled");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::EnemyLeft);
DREV_REGISTER_TYPE(drev::game::EnemySpawner);
