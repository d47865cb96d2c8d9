#pragma once

#include "engine/core/GameObject.h"
#include "kit/Hooks.h"

namespace drev::game {

// Where the kit calls into the game: the player's update starts with the HUD steps, the in-hand weapon applies
// the auto-fire rule before it reads the fire controls, enemy deaths lower the counter and pay the score, a
// player falling into water ends the level. One in the gameplay scene; it installs itself when it wakes.
class KitBridge : public Behaviour, public kit::KitHooks {
public:
    static constexpr const char* kTypeName = "KitBridge";

    void Awake() override;
    void OnDestroy() override;

    void OnPlayerUpdateStart(kit::Player& player) override;
    void OnWeaponUpdateStart(kit::Weapon& weapon) override;
    void OnEnemyDeath(kit::Enemy& enemy) override;
    void OnHeadShotKill(kit::Enemy& enemy) override;
    void OnPlayerFellInWater(kit::Player& player) override;
};

}  // namespace drev::game
