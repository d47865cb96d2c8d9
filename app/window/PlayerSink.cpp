#include "app/window/PlayerSink.h"

#include "engine/ui/HitTest.h"
#include "kit/Player.h"

namespace drev::window {

bool PlayerSink::PointerDown(Vec2 p) {
    // The interface takes what lies on an element; the routing decides in the next frame which of its parts.
    if (!ui::ElementAt(engine_.world(), p)) return false;
    engine_.input().QueueTouchDown(InputState::kMouseFinger, p);
    return true;
}

namespace {

// A panel that takes presses over the middle of the screen; the look pad lying there is play, not a panel.
bool PanelOverTheMiddle(const World& world) {
    const Screen& screen = world.screen();
    const Vec2 middle{static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2};
    Ref<GameObject> top = ui::ElementAt(world, middle);
    for (Ref<GameObject> o = top; o; o = o->parent())
        if (o->GetComponent<ui::FingerControl>()) return false;
    return top != nullptr;
}

}  // namespace

bool PlayerSink::MouseLooks() const {
    auto* p = static_cast<kit::Player*>(engine_.world().FirstOfType(TypeOf<kit::Player>()));
    const bool playing = p && p->isActiveAndEnabled() && p->alive() && engine_.timeScale() > 0;
    return playing && focused && !lookReleased && !PanelOverTheMiddle(engine_.world());
}

void PlayerSink::Focus(bool gained) {
    if (gained == focused) return;  // start-up's focus is reported by the engine itself
    focused = gained;
    engine_.QueueFocus(gained);
}

}  // namespace drev::window
