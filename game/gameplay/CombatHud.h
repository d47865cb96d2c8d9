#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::kit {
class Player;
class WeaponManager;
}  // namespace drev::kit

namespace drev::game {

// What the HUD says of the fight: a mark on the crosshair for a shot that hit a soldier (another for a
// head), shown a moment, and the screen's edge flushed red when the player is hurt, fading out. A hit whose
// shooter is known also shows a mark at the edge of the view toward him, larger and stronger the more it cost.
class CombatHud final : public Behaviour {
public:
    static constexpr const char* kTypeName = "CombatHud";
    static void Describe(TypeBuilder<CombatHud>& t);

    Ref<kit::WeaponManager> weapons;
    Ref<kit::Player> player;
    Ref<GameObject> hitMark, headMark;
    Ref<Image> hurtEdge;
    Ref<Image> hurtFrom;  // the mark toward the shooter; its rect's size is the size of the strongest hit's mark
    float markSeconds = 0.2f;
    float hurtSeconds = 0.6f;
    float hurtAlpha = 0.85f;                 // of the edge at the moment of a hit
    float fromSeconds = 1.2f;                // the shooter's mark lasts longer: the player needs the time to turn
    float fromFullDamage = 20;               // a hit costing this much or more shows the mark at full size and strength
    Vec2 fromCentre{640, 360};               // where the view's middle is, in the HUD's coordinates
    Vec2 fromReach{540, 280};                // half the width and height of the ellipse the mark runs round
    std::string fromSprites = "hurt_from_";  // + 0 to 7: the mark pointing up, then each 45 degrees clockwise
    float fromEdgeShare = 0.45f;             // of the edge's flush when the mark shows where the hit came from

    // Where the mark for a shooter at `bearingDeg` (0 ahead, 90 to the right, 180 behind) sits: its middle.
    Vec2 FromMarkCentre(float bearingDeg) const;
    // The last hit's strength, 0 to 1, from what it cost.
    float FromStrength(float damage) const;

    void Start() override;
    void LateUpdate() override;

private:
    void showFrom(double now);
    double markUntil_ = -1;
    Vec2 fromSize_;
};

}  // namespace drev::game
