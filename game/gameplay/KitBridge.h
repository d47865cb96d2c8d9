#pragma once

#include "engine/core/Engine.h"
#include "kit/Hooks.h"

namespace drev::game {

// Where the kit calls into the game: enemy deaths lower the counter and pay the score, a player falling into
// water ends the level; each frame the health bar follows the hit points and the reticle shows whether the
// view rests on an enemy. One in the gameplay scene; it installs itself when it wakes.
class KitBridge : public Behaviour, public kit::KitHooks {
public:
    static constexpr const char* kTypeName = "KitBridge";

    void Awake() override;
    void OnDestroy() override;

    // The reticle turns red while the view's centre rests on an enemy within this range, white otherwise.
    float reticleRange = 300;
    void OnPlayerUpdateStart(kit::Player& player) override;
    void OnEnemyDeath(kit::Enemy& enemy) override;
    void OnHeadShotKill(kit::Enemy& enemy) override;
    void OnPlayerFellInWater(kit::Player& player) override;
};

}  // namespace drev::game
