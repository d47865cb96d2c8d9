#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"

// The one rule that decides what a press on the interface reaches. The window's mouse, touches and the
// headless driver's `tap` all go through it, so what a test can press a player can press, and the other way
// round.
//
// - Canvases that draw (active and enabled) are stacked by sorting order; of two with the same order the
//   later in scene order is drawn over the earlier. Presses try the top one first.
// - Inside a canvas, later siblings are drawn over earlier ones and children over their parent, so the last
//   drawn element is tried first. A canvas nested inside another answers in its own turn.
// - An element takes a press at a point when it is shown, its placed rectangle (ui::Placed) holds the point,
//   it shows an enabled image that is a raycast target (or, with no image, is a button or toggle), its opacity
//   is above 0 and no group above it lets presses through. It takes the press whether or not it can act on
//   it: a panel, or a button that is not interactable, keeps presses from what lies beneath.
// - The press goes to the nearest button or toggle on that element or its parents, and acts only when that
//   button is tappable (see WhyUntappable).
namespace drev::ui {

// Canvases that draw, bottom first. `scratch` is working space, kept by callers that ask every frame.
void CanvasesInDrawingOrder(const World& world, std::vector<Canvas*>& out, std::vector<Component*>& scratch);

// The topmost element that takes a press at `point` (screen pixels, where ui::Placed puts elements); empty
// when none does.
Ref<GameObject> ElementAt(const World& world, Vec2 point);

// The button or toggle that a press on `element` reaches: its own or its nearest parent's.
Ref<GameObject> PressTarget(const Ref<GameObject>& element);

// Empty when a press at the centre of the object's placed rectangle would press its button or toggle; otherwise why
// it would not (hidden, disabled, not interactable, at opacity 0, not started, or covered by what is named).
std::string WhyUntappable(const World& world, const GameObject& o);

// A component on the object whose create has not run yet, or null. A component that wires its button's
// listener in its create (Start) would otherwise let the press through to a button that calls nothing.
const Component* NotStartedOn(const GameObject& o);
// Whether a press on the object's button waits for a create: of a component on it, or of one its button calls.
bool AwaitsCreates(const GameObject& o);

// A press and release on the interface, as a pointer or a finger makes them: the press goes to the element
// under it, and the button it reaches is pressed when the pointer comes up over that same button again.
class Presses {
public:
    // True when the interface took the press (an element was under it), so the game's world does not see it.
    bool Down(const World& world, Vec2 point);
    // True when a button or toggle was pressed.
    bool Up(const World& world, Vec2 point);
    // The press ends without pressing anything (the system took the finger away).
    void Cancel() { held_ = nullptr; }
    // The button held down, drawn pressed.
    const GameObject* held() const { return held_.get(); }

private:
    Ref<GameObject> held_;
};

// A press and release at the centre of the object, as a player's tap there; false (nothing pressed) when
// WhyUntappable says why not.
bool TapCentre(const World& world, const GameObject& o);

}  // namespace drev::ui
