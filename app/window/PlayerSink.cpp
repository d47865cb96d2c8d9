#include "app/window/PlayerSink.h"

namespace drev::window {

bool PlayerSink::PointerDown(Vec2 p) {
    // The interface takes what lies on an element; the routing decides in the next frame which of its parts.
    if (!ui::ElementAt(engine_.world(), p)) return false;
    engine_.input().QueueTouchDown(InputState::kMouseFinger, p);
    return true;
}

void PlayerSink::Focus(bool gained) {
    if (gained == focused) return;  // start-up's focus is reported by the engine itself
    focused = gained;
    engine_.QueueFocus(gained);
}

}  // namespace drev::window
