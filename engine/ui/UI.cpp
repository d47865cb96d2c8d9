#include "engine/ui/UI.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace drev {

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
        if (!c) {
            Log::Write("Button binding " + b.operation + " skipped: its component is gone");
            continue;
        }
        const OpInfo* op = c->type().Op(b.operation);
        World::Guard(*c, b.operation.c_str(), [&] { op->invoke(*c, b.args); });
    }
    for (auto& l : listeners) {
        try {
            l();
        } catch (const std::exception& e) {
            Log::Write(std::string("Error in a button listener: ") + e.what());
        }
    }
}

void ClickEvent::Remap(const RefRemap& remap) {
    for (auto& b : bindings_) b.target = remap(Ref<Object>(b.target)).As<Component>();
}

void RectTransform::Describe(TypeBuilder<RectTransform>&) {}

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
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

void Button::Press() {
    if (!isActiveAndEnabled() || !interactable || !ui::GroupsInteractable(object())) return;
    onClick.Invoke();
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.field("interactable", &Toggle::interactable)
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .op("Press", &Toggle::Press);
}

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

float EffectiveAlpha(const GameObject& o) {
    float a = 1.0f;
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled()) a *= cg->alpha;
    return a;
}

bool GroupsInteractable(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->interactable)
                return false;
    return true;
}

Ref<Canvas> CanvasOf(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        if (auto c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
bool BlocksRaycasts(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent().get())
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->blocksRaycasts)
                return false;
    return EffectiveAlpha(o) > 0;
}

// Another canvas, drawn above, with a shown element that takes presses over the button's centre.
bool Covered(const GameObject& o) {
    auto rt = o.GetComponent<RectTransform>();
    auto canvas = CanvasOf(o);
    if (!rt || !canvas) return false;
    Vec2 centre = rt->rect.center();
    std::vector<Component*> images;
    CurrentWorld().AllOfType(TypeOf<Image>(), images);
    for (Component* c : images) {
        auto* img = static_cast<Image*>(c);
        if (!img->isActiveAndEnabled() || !img->raycastTarget) continue;
        GameObject& other = img->object();
        auto otherCanvas = CanvasOf(other);
        if (!otherCanvas || otherCanvas == canvas || !otherCanvas->enabled() ||
            otherCanvas->sortingOrder <= canvas->sortingOrder)
            continue;
        auto otherRect = other.GetComponent<RectTransform>();
        if (otherRect && otherRect->rect.Contains(centre) && BlocksRaycasts(other)) return true;
    }
    return false;
}
}  // namespace

std::string WhyUntappable(const GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroying()) return "not shown";
    if (auto canvas = CanvasOf(o); canvas && !canvas->enabled()) return "not shown (its canvas is disabled)";
    auto button = o.GetComponent<Button>();
    auto toggle = o.GetComponent<Toggle>();
    if (!button && !toggle) return "has no button";
    if (button ? !button->enabled() : !toggle->enabled()) return "its button element is disabled";
    if (button ? !button->interactable : !toggle->interactable) return "not interactable";
    if (!GroupsInteractable(o)) return "not interactable (its group)";
    if (EffectiveAlpha(o) <= 0) return "at opacity 0";
    if (Covered(o)) return "under another canvas's element";
    return {};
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
