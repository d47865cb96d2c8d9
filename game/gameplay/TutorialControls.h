#pragma once

#include "engine/core/GameObject.h"
#include "game/gameplay/Tutorial.h"

namespace drev::kit {
class Player;
}

namespace drev::game {

// Tells the tutorial when the player does what its current message asks, by watching the player, the weapons
// and the desktop keys; the phone's buttons call the tutorial's handlers themselves. It watches a step only
// while its message shows, from how things stood when it began to: a turn, a weapon change, a shot, the
// crosshair coming onto an enemy and a jump count when they happen after the message asked for them.
class TutorialControls : public Behaviour {
public:
    static constexpr const char* kTypeName = "TutorialControls";
    static void Describe(TypeBuilder<TutorialControls>& t);

    Ref<Tutorial> tutorial;
    float lookDegrees = 10;  // a turn this wide counts as looking around
    // The step whose message first shows the player how to aim: from then on the level's waiting soldiers
    // engage, so that one reading the earlier messages is left alone.
    int releaseAtStep = 3;

    void Start() override;
    void Update() override;

private:
    void BeginWatching(const kit::Player& player);
    void ReleaseSoldiers();

    int watched_ = -1;  // the step being watched, -1 while no message shows
    float startYaw_ = 0;
    int startWeapon_ = -1;
    int startShots_ = -1;
    bool wasAiming_ = false;
    bool wasJumping_ = false;
    bool released_ = false;
};

}  // namespace drev::game
