/*
 * Polls four configurable keys each frame and sets the global time scale paired with the one
 * pressed.
 */
#include "game/menus/KeyPressPaused.h"

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"

namespace drev::game {

void KeyPressPaused::Describe(TypeBuilder<KeyPressPaused>& t) {
    t.field("motionSlow0", &KeyPressPaused::motionSlow0)
        .field("motionSlow1", &KeyPressPaused::motionSlow1)
        .field("motionMedium", &KeyPressPaused::motionMedium)
        .field("motionFast", &KeyPressPaused::motionFast);
}

void KeyPressPaused::Update() {
    // Table order settles ties: with motionSlow0 and motionFast pressed in the same frame, the
    // loop returns at the first and the scale becomes 0.
    const std::pair<const std::string*, float> keys[] = {
        {&motionSlow0, 0.0f}, {&motionSlow1, 0.05f}, {&motionMedium, 0.3f}, {&motionFast, 1.0f}};
    for (auto& [key, scale] : keys) {
        if (Input::GetKeyDown(*key)) {
            Time::SetTimeScale(scale);
            return;
        }
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::KeyPressPaused);
