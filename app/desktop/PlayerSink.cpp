#include "app/desktop/PlayerSink.h"

namespace drev::desktop {

void PlayerSink::Focus(bool gained) {
    if (gained == focused) return;  // start-up's focus is reported by the engine itself
    focused = gained;
    engine_.QueueFocus(gained);
}

}  // namespace drev::desktop
