/*
 * Refreshes the player's health bar and crosshair, then reports death once hit points are down to
 * 1. The crosshair colour set here is also what TutorialControls reads to tell whether the player
 * is aiming.
 */
#include "game/gameplay/PlayerHud.h"

#include "engine/physics/Physics.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"
#include "kit/Player.h"

namespace drev::game {

void RunPlayerHudSteps(kit::Player& player) {
    if (player.HealthBar) player.HealthBar->SetFillAmount(player.hitPoints / 100);

    if (auto camera = Camera::main()) {
        RaycastHit hit;
        // When the ray hits nothing within reach, the crosshair keeps its last size and colour.
        if (Physics::Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0}), hit, kCrosshairReach)) {
            bool flesh = hit.gameObject && hit.gameObject->tag() == "Flesh";
            player.crosshairSize = flesh ? kCrosshairOnFlesh : kCrosshairElsewhere;
            player.reticleColor = flesh ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
        }
    }

    // Repeats every frame while it holds; the outcome flow counts only the first report.
    if (player.hitPoints <= 1) {
        // The reason is noted before GameOver runs, so it is already on record by then.
        LevelStats::NoteFailure(FailureReason::Killed);
        if (GameManager::instance) GameManager::instance->GameOver();
    }
}

}  // namespace drev::game
