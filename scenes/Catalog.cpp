#include "scenes/Catalog.h"

#include "game/gameplay/Enemies.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KitBridge.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/Objective.h"
#include "game/gameplay/Score.h"
#include "game/menus/LevelSelection.h"
#include "kit/Kit.h"
#include "scenes/GamePlay.h"
#include "scenes/Testbed.h"

namespace drev::scenes {

void AddGameScenes(SceneCatalog& catalog) { AddGamePlayScene(catalog); }

void RegisterGameTypes() {
    kit::RegisterKitTypes();
    TypeOf<game::LevelManager>();
    TypeOf<game::GameManager>();
    TypeOf<game::MissionAI>();
    TypeOf<game::EnemySpawner>();
    TypeOf<game::EnemyLeft>();
    TypeOf<game::Score>();
    TypeOf<game::KitBridge>();
    TypeOf<game::Objective>();
    TypeOf<game::LevelSelection>();
    RegisterTestbedTypes();
}

}  // namespace drev::scenes
