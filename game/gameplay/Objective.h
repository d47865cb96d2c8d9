#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/BombCharge.h"
#include "game/gameplay/Tutorial.h"

namespace drev::game {

// A level's objective: the player reaching its trigger tells the level's mission it is done, once. A bomb site
// holds its charge and takes only a carried one, so the player reaching it empty-handed plants nothing and the
// site stays live for the return with the charge. In the first level it is the
// tutorial's last step instead: reaching it counts only once the tutorial takes it (its last message showing), and
// until then the beacon stays live for the player's next visit.
class Objective : public Behaviour {
public:
    static constexpr const char* kTypeName = "Objective";
    static void Describe(TypeBuilder<Objective>& t);

    std::string playerTag = "Player";
    bool reached = false;
    Ref<Tutorial> tutorial;
    Ref<BombCharge> charge;  // a bomb site's charge

    void OnTriggerEnter(Ref<Collider> other) override;
};

}  // namespace drev::game
