/*
 * Passes the kit's events on to the game's counters, score, mission and level end. Awake installs
 * this object as the kit's hooks; the handlers then reach their targets through static instances
 * or a search of the scene, and pass over a missing one.
 */
#include "game/gameplay/KitBridge.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "game/gameplay/AutoFire.h"
#include "game/gameplay/Enemies.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/PlayerHud.h"
#include "game/gameplay/Score.h"
#include "kit/Enemy.h"
#include "kit/Player.h"

namespace drev::game {

void KitBridge::Awake() { kit::SetHooks(this); }

void KitBridge::OnDestroy() {
    // Clears the hooks only while they are still this object, so a bridge that has since taken
    // over stays installed.
    if (kit::CurrentHooks() == this) kit::SetHooks(nullptr);
}

void KitBridge::OnWeaponUpdateStart(kit::Weapon& weapon) { AutoFire::Apply(weapon); }
void KitBridge::OnPlayerUpdateStart(kit::Player& player) { RunPlayerHudSteps(player); }

void KitBridge::OnEnemyDeath(kit::Enemy& enemy) {
    if (EnemyLeft::instance) EnemyLeft::instance->myenemiesleft -= 1;
    else Log::Write("KitBridge: no EnemyLeft to count the death");
    if (Score::instance) Score::instance->AddScore = true;
    LevelStats::CountKill();
    // The quota missions count the deaths of the level's soldiers.
    if (enemy.object().tag() == "Soldier") {
        if (auto mission = FindObjectOfType<MissionAI>()) mission->MissionDone();
    }
}

// Takes back the AddScore that OnEnemyDeath sets, so it has to run after it for the same kill; the
// other way round, both flags would end up set.
void KitBridge::OnHeadShotKill(kit::Enemy&) {
    LevelStats::CountHeadShot();
    if (!Score::instance) return;
    Score::instance->AddMaxScore = true;
    Score::instance->AddScore = false;
}

void KitBridge::OnPlayerFellInWater(kit::Player&) {
    LevelStats::NoteFailure(FailureReason::FellInWater);
    if (GameManager::instance) GameManager::instance->GameOver();
    else Log::Write("KitBridge: no GameManager to report the fall to");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::KitBridge);
