#pragma once

#include "app/desktop/InputMap.h"
#include "engine/core/Engine.h"
#include "engine/ui/HitTest.h"

namespace drev::desktop {

// The window's side of the input: presses on the interface, focus, the look toggle, closing. Presses go
// through the interface's one press rule; Escape and focus loss reach the level's own pause through the
// input and the focus notification, as they do from the headless driver.
class PlayerSink final : public InputSink {
public:
    explicit PlayerSink(Engine& engine) : engine_(engine) {}
    bool PointerDown(Vec2 p) override { return presses.Down(engine_.world(), p); }
    void PointerUp(Vec2 p) override { presses.Up(engine_.world(), p); }
    void Focus(bool gained) override;
    void ToggleLook() override { lookReleased = !lookReleased; }
    void Quit() override { closed = true; }

    ui::Presses presses;
    bool focused = true, lookReleased = false, closed = false;

private:
    Engine& engine_;
};

}  // namespace drev::desktop
