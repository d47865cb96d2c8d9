#pragma once

#include "engine/core/GameObject.h"
#include "game/gameplay/Tutorial.h"

namespace drev::game {

// Tells the tutorial when the player does what its current message asks, by watching the player, the weapons
// and the desktop keys; the phone's buttons call the tutorial's handlers themselves.
class TutorialControls : public Behaviour {
public:
    static constexpr const char* kTypeName = "TutorialControls";
    static void Describe(TypeBuilder<TutorialControls>& t);

    Ref<Tutorial> tutorial;
    float lookDegrees = 10;  // a turn this wide counts as looking around

    void Start() override;
    void Update() override;

private:
    float startYaw_ = 0;
    int startWeapon_ = -1;
    int startShots_ = -1;
};

}  // namespace drev::game
