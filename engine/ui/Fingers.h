#pragma once

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/HitTest.h"

namespace drev::ui {

// An element that follows a finger for as long as it is down instead of taking a tap (a move pad, a look
// area, a fire button held down). The finger is its own from the press until it lifts, wherever it slides.
class FingerControl : public Behaviour {
public:
    // Fingers that begin on no element of the interface come here (a look area), the topmost such control first.
    bool takesStrayFingers = false;

    virtual void FingerDown(int finger, Vec2 at) = 0;
    virtual void FingerMoved(int finger, Vec2 at, Vec2 delta) = 0;
    // Lifted; `cancelled` when the system took the finger away rather than the player lifting it.
    virtual void FingerUp(int finger, Vec2 at, bool cancelled) = 0;
};

// Where each finger of the input model goes, decided when it goes down: to the FingerControl on the element
// under it (or on a parent), to the interface's press rule as a tap (one press tracker per finger), or, on no
// element, to a control that takes stray fingers. A finger that lands on nothing that takes it is left to the
// game as the pointer's button 0. The engine routes once a frame, right after sampling the input, so the
// window and the driver share it.
class FingerRouter {
public:
    void Route(World& world, InputState& input);
    // A button held down by a finger, drawn pressed.
    const GameObject* held() const;

private:
    struct Owner {
        Presses presses;
        Ref<FingerControl> control;
    };
    void Begin(World& world, InputState& input, const Touch& t);
    std::map<int, Owner> owners_;
};

}  // namespace drev::ui
