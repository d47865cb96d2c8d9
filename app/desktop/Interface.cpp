/*
 * Finds which interface element a point hits and turns presses into button and toggle actions.
 * TopmostAt searches the canvases from the front, and PressTarget climbs from the element found to
 * the control that owns it. Taps joins the two over a press and its release, and PressPauseButton
 * uses them to check that nothing covers the button.
 */
#include "app/desktop/Interface.h"

#include <algorithm>
#include <vector>

namespace drev::desktop {

namespace {

// One enabled group that does not block raycasts, on the object or any ancestor, is enough; a
// group nearer to the object cannot undo it.
bool LetsPressesThrough(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->blocksRaycasts)
                return true;
    return false;
}

bool TakesPresses(const GameObject& o, Vec2 p) {
    auto rt = o.GetComponent<RectTransform>();
    if (!rt || !rt->rect.Contains(p)) return false;
    // A picture that is a raycast target takes presses; a button or toggle with no picture takes its own.
    if (auto image = o.GetComponent<Image>()) {
        // An image decides alone: with its raycast target off, even a button on the same object
        // takes no press here.
        if (!image->enabled() || !image->raycastTarget) return false;
    } else if (!o.GetComponent<Button>() && !o.GetComponent<Toggle>()) {
        return false;
    }
    return ui::EffectiveAlpha(o) > 0 && !LetsPressesThrough(o);
}

// Later children are drawn over earlier ones and over their parent: the last drawn comes first.
GameObject* Hit(GameObject& o, const GameObject& root, Vec2 p) {
    if (!o.activeInHierarchy() || o.isDestroying()) return nullptr;
    if (&o != &root && o.GetComponent<Canvas>()) return nullptr;  // its own canvas answers
    const auto& children = o.children();
    // Children are tried before their parent and without checking its rectangle, so a child that
    // sticks out of its parent can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it)
            if (GameObject* h = Hit(**it, root, p)) return h;
    return TakesPresses(o, p) ? &o : nullptr;
}

}  // namespace

Ref<GameObject> TopmostAt(World& world, Vec2 point) {
    std::vector<Component*> found;
    world.AllOfType(TypeOf<Canvas>(), found);
    std::vector<Canvas*> canvases;
    for (Component* c : found)
        if (auto* canvas = static_cast<Canvas*>(c); canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    // Canvases of equal order keep the order the world listed them in, and the backward walk then
    // asks the later one first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* h = Hit((*it)->object(), (*it)->object(), point)) return Ref<GameObject>(h);
    return nullptr;
}

Ref<GameObject> PressTarget(const Ref<GameObject>& element) {
    for (Ref<GameObject> o = element; o; o = o->parent())
        if (o->GetComponent<Button>() || o->GetComponent<Toggle>()) return o;
    return nullptr;
}

bool Taps::Down(World& world, Vec2 point) {
    Ref<GameObject> top = TopmostAt(world, point);
    held_ = nullptr;
    if (!top) return false;
    // A plain panel or an untappable button still takes the press, but nothing is held, so the
    // release does nothing.
    Ref<GameObject> target = PressTarget(top);
    if (target && ui::WhyUntappable(*target).empty()) held_ = target;
    return true;
}

void Taps::Up(World& world, Vec2 point) {
    Ref<GameObject> held = held_;
    held_ = nullptr;
    // Targets are compared, not elements: pressing a button's label and releasing on its picture
    // still counts, while sliding off cancels.
    if (!held || PressTarget(TopmostAt(world, point)) != held) return;
    if (auto b = held->GetComponent<Button>()) b->Press();
    else if (auto t = held->GetComponent<Toggle>()) t->Press();
}

bool PressPauseButton(Engine& engine, std::string_view name) {
    // With game time stopped, the button is left alone.
    if (engine.timeScale() <= 0) return false;
    Ref<GameObject> o = engine.world().Find(name);
    if (!o || !ui::WhyUntappable(*o).empty()) return false;
    auto button = o->GetComponent<Button>();
    auto rt = o->GetComponent<RectTransform>();
    if (!button || !rt) return false;
    // A briefing or an outcome panel drawn over it keeps it from being pressed.
    if (PressTarget(TopmostAt(engine.world(), rt->rect.center())) != o) return false;
    button->Press();
    return true;
}

}  // namespace drev::desktop
