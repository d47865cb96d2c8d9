/*
 * Holds what the interface's components do when pressed, the fields and operations they offer by
 * name, and the effect of canvas groups on what lies below them. Button::Press and Toggle::Press
 * check that the element may act, then run a ClickEvent, which calls its named operations first
 * and its listener functions after them. The ui functions climb from an object through its parents
 * on every call and store nothing, so a changed group counts from the next call.
 */
#include "engine/ui/UI.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"

namespace drev {

// A wrong name or argument count throws here and leaves the bindings as they were, rather than
// showing up at the first press. An operation of arity 1 bound with no arguments is refused, for
// example; the arguments' types are not checked here.
void ClickEvent::Bind(Ref<Component> target, const std::string& operation, std::vector<Value> args) {
    if (!target) throw BindingError("cannot bind " + operation + " to a missing component");
    const OpInfo* op = target->type().Op(operation);
    if (!op) throw BindingError(target->type().name + " has no operation " + operation);
    if (op->arity != args.size())
        throw BindingError(target->type().name + "." + operation + " takes " + std::to_string(op->arity) +
                           " argument(s)");
    bindings_.push_back({std::move(target), operation, std::move(args)});
}

void ClickEvent::Invoke() const {
    // Copies: a handler may change the bindings or load a scene.
    auto bindings = bindings_;
    auto listeners = listeners_;
    for (auto& b : bindings) {
        Component* c = b.target.get();
        // Tested just before its own call, since an earlier handler in this loop may have
        // destroyed the component.
        if (!c) {
            Log::Write("Button binding " + b.operation + " skipped: its component is gone");
            continue;
        }
        // Used without a null test: Bind found this name on the target's type, so a target put in
        // by Remap must have the operation too.
        const OpInfo* op = c->type().Op(b.operation);
        World::Guard(*c, b.operation.c_str(), [&] { op->invoke(*c, b.args); });
    }
    for (auto& l : listeners) {
        // One try for each listener, so one that throws does not stop those after it.
        try {
            l();
        } catch (const std::exception& e) {
            Log::Write(std::string("Error in a button listener: ") + e.what());
        }
    }
}

// Targets keep their binding order, with duplicates and with components that are gone, so callers
// must test each one.
std::vector<Ref<Component>> ClickEvent::targets() const {
    std::vector<Ref<Component>> out;
    out.reserve(bindings_.size());
    for (auto& b : bindings_) out.push_back(b.target);
    return out;
}

// Moves only the bindings to other objects; listeners keep whatever they captured.
void ClickEvent::Remap(const RefRemap& remap) {
    for (auto& b : bindings_) b.target = remap(Ref<Object>(b.target)).As<Component>();
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) { t.field("anchor", &RectTransform::anchor); }

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("outline", &Text::outline);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("fillMethod", &Image::fillMethod)
        .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .property("textureWidth", &Image::textureWidth)
        .property("textureHeight", &Image::textureHeight);
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).op("Press", &Button::Press);
}

// Checked here as well as in the press rule, because Press is also an operation that can be called
// by name. Such a call is not stopped by opacity or by an element lying on top.
void Button::Press() {
    if (!isActiveAndEnabled() || !interactable || !ui::GroupsInteractable(object())) return;
    onClick.Invoke();
}

// Setting isOn by name goes through SetIsOn, so it fires onValueChanged as a press does.
void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.field("interactable", &Toggle::interactable)
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .op("Press", &Toggle::Press);
}

// The new value is stored before the event runs, so handlers read it, and one that sets the same
// value again returns at once instead of looping. Interactable is not checked: code can set a
// toggle that a player cannot press.
void Toggle::SetIsOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    onValueChanged.Invoke();
}

void Toggle::Press() {
    if (!isActiveAndEnabled() || !interactable || !ui::GroupsInteractable(object())) return;
    SetIsOn(!on_);
}

namespace ui {

// Groups multiply: 0.5 on the object and 0.5 on a parent give 0.25, and a single 0 makes the whole
// 0. Several groups on one object all count, and a disabled one is passed over.
float EffectiveAlpha(const GameObject& o) {
    float a = 1.0f;
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled()) a *= cg->alpha;
    return a;
}

// One enabled group that is not interactable is enough; a group nearer the object cannot turn it
// back on.
bool GroupsInteractable(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->interactable)
                return false;
    return true;
}

// Returns the nearest canvas even when it is disabled, which lets WhyUntappable name that as the
// reason.
Ref<Canvas> CanvasOf(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        if (auto c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool LetsPressesThrough(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->blocksRaycasts)
                return true;
    return false;
}

}  // namespace ui

void RegisterUITypes() {
    TypeOf<RectTransform>();
    TypeOf<Canvas>();
    TypeOf<CanvasGroup>();
    TypeOf<Text>();
    TypeOf<Image>();
    TypeOf<Button>();
    TypeOf<Toggle>();
}

}  // namespace drev

DREV_REGISTER_TYPE(drev::RectTransform);
DREV_REGISTER_TYPE(drev::Canvas);
DREV_REGISTER_TYPE(drev::CanvasGroup);
DREV_REGISTER_TYPE(drev::Text);
DREV_REGISTER_TYPE(drev::Image);
DREV_REGISTER_TYPE(drev::Button);
DREV_REGISTER_TYPE(drev::Toggle);
