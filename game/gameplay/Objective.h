#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/Tutorial.h"

namespace drev::game {

// A level's objective: the player reaching its trigger tells the level's mission it is done, once; a bomb
// site the player reaches without the charge stays live (MissionAI::MissionDone). In the first level it is the
// tutorial's last step instead: reaching it counts only once the tutorial takes it (its last message showing), and
// until then the beacon stays live for the player's next visit.
class Objective : public Behaviour {
public:
    static constexpr const char* kTypeName = "Objective";
    static void Describe(TypeBuilder<Objective>& t);

    std::string playerTag = "Player";
    bool reached = false;
    Ref<Tutorial> tutorial;

    void OnTriggerEnter(Ref<Collider> other) override;
};

}  // namespace drev::game
