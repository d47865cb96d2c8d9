#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace drev::kit {

// What the ground of a place sounds like underfoot: the clip a footstep on it plays ("step-sand", ...).
class Ground final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Ground";
    static void Describe(TypeBuilder<Ground>& t);

    std::string footstepSound;
};

// Adds up the ground a walker covers and plays a footstep of the shown ground (the first active Ground) each
// stride, through the walker's first audio source (its own or a child's: the player's camera). Nothing is
// heard in the air.
class Footsteps {
public:
    float stride = 1.8f;  // units walked between two steps

    void Walked(GameObject& walker, float distance, bool grounded);

private:
    float sinceStep_ = 0;
};

}  // namespace drev::kit
