/*
 * Decides where a finger goes when it lands and keeps to that choice until it lifts. Route first
 * drops owners whose touch is gone from the input, then hands new touches to Begin and later
 * phases to the owner stored under the touch id. An owner works through either a control that
 * follows the finger or a press tracker that waits for a tap.
 */
#include "engine/ui/Fingers.h"

#include <vector>

namespace drev::ui {

namespace {

bool Ready(const FingerControl& c) { return c.isActiveAndEnabled() && !c.startPending() && !c.isDestroying(); }

Ref<FingerControl> ControlOn(Ref<GameObject> element) {
    // The nearest control settles it: when it is not ready, its parents are not tried and Begin
    // treats the finger as a tap.
    for (Ref<GameObject> o = element; o; o = o->parent())
        if (auto c = o->GetComponent<FingerControl>()) return Ready(*c) ? c : nullptr;
    return nullptr;
}

Ref<FingerControl> StrayTaker(const World& world) {
    std::vector<Canvas*> canvases;
    std::vector<Component*> scratch;
    CanvasesInDrawingOrder(world, canvases, scratch);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (auto& c : (*it)->object().GetComponentsInChildren<FingerControl>())
            if (c->takesStrayFingers && Ready(*c)) return c;
    return nullptr;
}

}  // namespace

void FingerRouter::Begin(World& world, InputState& input, const Touch& t) {
    Ref<GameObject> element = ElementAt(world, t.position);
    Owner owner;
    if (element) {
        owner.control = ControlOn(element);
        // The result is not needed: an element is under the finger, so the touch is taken below
        // even when no button is held.
        if (!owner.control) owner.presses.Down(world, t.position);
    } else {
        owner.control = StrayTaker(world);
        if (!owner.control) return;  // the game's: the pointer's button 0
    }
    input.TakeTouch(t.id);
    if (owner.control) owner.control->FingerDown(t.id, t.position);
    owners_[t.id] = std::move(owner);
}

void FingerRouter::Route(World& world, InputState& input) {
    // Fingers gone without a word from the front end (a new engine's input) let go of what they held.
    for (auto it = owners_.begin(); it != owners_.end();) {
        if (input.FindTouch(it->first)) {
            ++it;
            continue;
        }
        // No position is left to report, so the control gets a default one with `cancelled` set. A
        // tap in progress goes with its owner, pressing nothing.
        if (FingerControl* c = it->second.control.get()) c->FingerUp(it->first, {}, true);
        it = owners_.erase(it);
    }
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) {
            Begin(world, input, t);
            continue;
        }
        auto it = owners_.find(t.id);
        if (it == owners_.end()) continue;
        Owner& owner = it->second;
        FingerControl* control = owner.control.get();
        // From here a control being destroyed counts as none. Its owner's press tracker never had
        // a Down, so the Up below presses nothing.
        if (control && control->isDestroying()) control = nullptr;
        switch (t.phase) {
            case TouchPhase::Moved:
                if (control) control->FingerMoved(t.id, t.position, t.deltaPosition);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: {
                const bool cancelled = t.phase == TouchPhase::Cancelled;
                if (control) control->FingerUp(t.id, t.position, cancelled);
                else if (cancelled) owner.presses.Cancel();
                else owner.presses.Up(world, t.position);
                // Comes last, since `owner` refers into this entry.
                owners_.erase(it);
                break;
            }
            default: break;
        }
    }
}

const GameObject* FingerRouter::held() const {
    for (auto& [id, owner] : owners_)
        if (const GameObject* o = owner.presses.held()) return o;
    return nullptr;
}

}  // namespace drev::ui
