/*
 * Turns a point on the screen into the element that takes a press there, and that element into a
 * click. ElementAt searches the canvases from the last drawn to the first; PressTarget climbs from
 * the element it finds to the nearest button or toggle, and WhyUntappable checks that this one can
 * act. Presses keeps the target from Down until Up, which looks everything up again before
 * pressing. No layout or stacking is kept between calls, so an answer holds only for the moment it
 * was asked.
 */
#include "engine/ui/HitTest.h"

#include <algorithm>

#include "engine/ui/Layout.h"

namespace drev::ui {

namespace {

bool Shown(const GameObject& o) { return o.activeInHierarchy() && !o.isDestroying(); }

// An image decides alone: a button whose image is disabled or no raycast target takes nothing
// itself, though the same button with no image would. The alpha and group checks climb all the
// parents, so they run last.
bool TakesPress(const GameObject& o, const Rect& placed, Vec2 p) {
    if (!o.GetComponent<RectTransform>() || !placed.Contains(p)) return false;
    if (auto image = o.GetComponent<Image>()) {
        if (!image->enabled() || !image->raycastTarget) return false;
    } else if (!o.GetComponent<Button>() && !o.GetComponent<Toggle>()) {
        return false;
    }
    return EffectiveAlpha(o) > 0 && !LetsPressesThrough(o);
}

// The last drawn element of the subtree that takes the press; `frame` is where `o` went. Placement goes down
// with the walk, so each element is placed once per press.
const GameObject* Hit(const GameObject& o, const Frame& frame, const GameObject& root, Vec2 p) {
    // Ends the search for the whole subtree, so nothing below a hidden or dying object is tried.
    if (!Shown(o)) return nullptr;
    if (&o != &root && o.GetComponent<Canvas>()) return nullptr;  // its own canvas answers
    const auto& children = o.children();
    // Children are tried even when the point is outside the parent's rectangle, so a child that
    // sticks out can still be pressed.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it)
            if (const GameObject* h = Hit(**it, ChildFrame(frame, **it), root, p)) return h;
    return TakesPress(o, frame.placed, p) ? &o : nullptr;
}

Behaviour* ButtonOf(const GameObject& o) {
    if (auto b = o.GetComponent<Button>()) return b.get();
    if (auto t = o.GetComponent<Toggle>()) return t.get();
    return nullptr;
}

}  // namespace

const Component* NotStartedOn(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && b->startPending()) return b;
    return nullptr;
}

namespace {

// What the press would call, or what shares its object, with a create still to run.
const Component* NotStarted(const Behaviour& button) {
    if (const Component* c = NotStartedOn(button.object())) return c;
    // The static casts rely on the caller passing what ButtonOf returned: if it is not a Button,
    // it is a Toggle.
    const ClickEvent& event = dynamic_cast<const Button*>(&button) ? static_cast<const Button&>(button).onClick
                                                                   : static_cast<const Toggle&>(button).onValueChanged;
    for (const Ref<Component>& target : event.targets())
        if (auto* b = dynamic_cast<const Behaviour*>(target.get()); b && b->startPending()) return b;
    return nullptr;
}

}  // namespace

bool AwaitsCreates(const GameObject& o) {
    const Behaviour* button = ButtonOf(o);
    return button && NotStarted(*button);
}

namespace {

void Press(const GameObject& target) {
    if (auto b = target.GetComponent<Button>()) b->Press();
    else if (auto t = target.GetComponent<Toggle>()) t->Press();
}

}  // namespace

void CanvasesInDrawingOrder(const World& world, std::vector<Canvas*>& out, std::vector<Component*>& scratch) {
    scratch.clear();
    world.AllOfType(TypeOf<Canvas>(), scratch);
    out.clear();
    for (Component* c : scratch)
        if (auto* canvas = static_cast<Canvas*>(c); canvas->isActiveAndEnabled()) out.push_back(canvas);
    // A stable sort keeps scene order among equal orders: the later canvas is drawn over the earlier.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

Ref<GameObject> ElementAt(const World& world, Vec2 point) {
    std::vector<Canvas*> canvases;
    std::vector<Component*> scratch;
    CanvasesInDrawingOrder(world, canvases, scratch);
    // With canvases A, B and C of orders 0, 5 and 0, the sorted list is A, C, B and they are tried
    // B, C, A.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const GameObject& root = (*it)->object();
        if (const GameObject* h = Hit(root, FrameOf(root, world.screen()), root, point))
            return Ref<GameObject>(const_cast<GameObject*>(h));
    }
    return nullptr;
}

Ref<GameObject> PressTarget(const Ref<GameObject>& element) {
    for (Ref<GameObject> o = element; o; o = o->parent())
        if (ButtonOf(*o)) return o;
    return nullptr;
}

// The object's own state is checked before the hit test. An element at opacity 0, for example, is
// never hit, so without its own check it would be reported as covered or as nothing there.
std::string WhyUntappable(const World& world, const GameObject& o) {
    if (!Shown(o)) return "not shown";
    if (auto canvas = CanvasOf(o); canvas && !canvas->enabled()) return "not shown (its canvas is disabled)";
    Behaviour* button = ButtonOf(o);
    if (!button) return "has no button";
    if (!button->enabled()) return "its button element is disabled";
    bool interactable = dynamic_cast<Button*>(button) ? static_cast<Button*>(button)->interactable
                                                      : static_cast<Toggle*>(button)->interactable;
    if (!interactable) return "not interactable";
    if (!GroupsInteractable(o)) return "not interactable (its group)";
    if (EffectiveAlpha(o) <= 0) return "at opacity 0";
    if (const Component* c = NotStarted(*button))
        return "not started: " + c->type().name + " on " + c->object().path() + " has not run its first frame";
    if (!o.GetComponent<RectTransform>()) return "not on the screen (no rectangle)";
    Ref<GameObject> top = ElementAt(world, Placed(o, world.screen()).center());
    // A label drawn over its own button still counts, because PressTarget climbs from the label to
    // the button. A child with a button of its own does not: the press would go to that child.
    if (PressTarget(top).get() == &o) return {};
    if (top) return "under " + top->path();
    if (LetsPressesThrough(o)) return "its group lets presses through";
    return "nothing takes presses at its centre";
}

bool Presses::Down(const World& world, Vec2 point) {
    Ref<GameObject> top = ElementAt(world, point);
    held_ = nullptr;
    if (!top) return false;
    Ref<GameObject> target = PressTarget(top);
    // WhyUntappable tests the button's centre, not this point, so a button whose centre is covered
    // is not held even when pressed at a free edge. The press is still taken, and Down returns
    // true.
    if (target && WhyUntappable(world, *target).empty()) held_ = target;
    return true;
}

bool Presses::Up(const World& world, Vec2 point) {
    Ref<GameObject> held = held_;
    // Cleared before the press runs, so a handler that looks at this tracker finds nothing held,
    // and a failed release leaves nothing behind.
    held_ = nullptr;
    if (!held || PressTarget(ElementAt(world, point)) != held || !WhyUntappable(world, *held).empty()) return false;
    Press(*held);
    return true;
}

bool TapCentre(const World& world, const GameObject& o) {
    if (!WhyUntappable(world, o).empty()) return false;
    const Vec2 centre = Placed(o, world.screen()).center();
    // A tracker of its own, so a tap does not disturb a press that a pointer or finger has under
    // way.
    Presses presses;
    presses.Down(world, centre);
    return presses.Up(world, centre);
}

}  // namespace drev::ui
