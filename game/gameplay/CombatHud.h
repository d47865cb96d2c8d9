#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::kit {
class Player;
class WeaponManager;
}  // namespace drev::kit

namespace drev::game {

// What the HUD says of the fight: a mark on the crosshair for a shot that hit a soldier (another for a
// head), shown a moment, and the screen's edge flushed red when the player is hurt, fading out.
class CombatHud final : public Behaviour {
public:
    static constexpr const char* kTypeName = "CombatHud";
    static void Describe(TypeBuilder<CombatHud>& t);

    Ref<kit::WeaponManager> weapons;
    Ref<kit::Player> player;
    Ref<GameObject> hitMark, headMark;
    Ref<Image> hurtEdge;
    float markSeconds = 0.2f;
    float hurtSeconds = 0.6f;
    float hurtAlpha = 0.85f;  // of the edge at the moment of a hit

    void Start() override;
    void LateUpdate() override;

private:
    double markUntil_ = -1;
};

}  // namespace drev::game
