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

// Counts a walker's ground and plays a footstep each stride on the shown ground (the first active Ground)
// through the walker's first audio source (its own or a child's: the player's camera). In the air no steps are heard;
// landing does not replay one.
class Footsteps {
public:
    float stride = 1.8f;  // units walked between two steps

    void Walked(GameObject& walker, float distance, bool grounded);
    int steps() const { return steps_; }

private:
    float sinceStep_ = 0;
    int steps_ = 0;
};

}  // namespace drev::kit
