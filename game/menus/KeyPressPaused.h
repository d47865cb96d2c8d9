#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace drev::game {

// Keyboard control of game time: stop, very slow, slow and normal on four keys, the first of them
// pressed this frame winning.
class KeyPressPaused final : public Behaviour {
public:
    static constexpr const char* kTypeName = "KeyPressPaused";
    static void Describe(TypeBuilder<KeyPressPaused>& t);

    std::string motionSlow0 = "alpha7";   // time scale 0
    std::string motionSlow1 = "alpha8";   // 0.05
    std::string motionMedium = "alpha9";  // 0.3
    std::string motionFast = "alpha0";    // 1

    void Update() override;
};

}  // namespace drev::game
