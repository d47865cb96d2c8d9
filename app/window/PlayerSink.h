#pragma once

#include "app/window/InputMap.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Fingers.h"

namespace drev::window {

// The window's side of the input: presses on the interface, focus, the look toggle, closing. A press on the
// interface becomes the mouse's finger in the input model, so the engine's finger routing (the one press rule
// for taps, the level's pad, look and fire) treats it as a touch; Escape and focus loss reach the level's own
// pause through the input and the focus notification, as they do from the headless driver.
class PlayerSink final : public InputSink {
public:
    explicit PlayerSink(Engine& engine) : engine_(engine) {}
    bool PointerDown(Vec2 p) override;
    void PointerUp(Vec2 p) override { engine_.input().QueueTouchUp(InputState::kMouseFinger, p); }
    void PointerMove(Vec2 p) override { engine_.input().QueueTouchMove(InputState::kMouseFinger, p); }
    void PointerCancel() override { engine_.input().QueueTouchCancel(InputState::kMouseFinger); }
    void Focus(bool gained) override;
    void ToggleLook() override { lookReleased = !lookReleased; }
    void Quit() override { closed = true; }

    // The button a finger holds down, drawn pressed.
    const GameObject* held() const { return engine_.fingers().held(); }
    // Whether the mouse looks round (captured, relative) rather than pressing the interface: in play (a live
    // player, game time running, the window focused, look not released with Tab) while no panel that takes
    // presses lies over the screen's middle (success, failure, pause, briefing), where the crosshair is.
    bool MouseLooks() const;
    bool focused = true, lookReleased = false, closed = false;

private:
    Engine& engine_;
};

}  // namespace drev::window
