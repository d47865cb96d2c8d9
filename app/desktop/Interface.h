#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace drev::desktop {

// The topmost shown element under a point (reference pixels) that takes presses: canvases by drawing order,
// later elements over earlier ones; an element takes presses when it shows an image that is a raycast
// target (or is a button or toggle without one), above opacity 0 and not in a group that lets presses
// through. Empty when nothing is there.
Ref<GameObject> TopmostAt(World& world, Vec2 point);

// The button or toggle that a press on `element` reaches: its own or its nearest parent's.
Ref<GameObject> PressTarget(const Ref<GameObject>& element);

// Pointer taps on the interface: a press goes to the topmost element under the pointer, and the button it
// reaches is pressed when the pointer comes up over it again, as players expect.
class Taps {
public:
    // True when the interface took the press (an element was under it), so the game does not see it.
    bool Down(World& world, Vec2 point);
    void Up(World& world, Vec2 point);
    // The button held down, drawn pressed.
    const GameObject* held() const { return held_.get(); }

private:
    Ref<GameObject> held_;
};

// Escape, and focus lost during play: presses the level's pause button when it is shown, pressable, the
// topmost element at its centre and game time runs. True when it was pressed.
bool PressPauseButton(Engine& engine, std::string_view name = "btnPause");

}  // namespace drev::desktop
