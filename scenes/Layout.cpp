#include "scenes/Layout.h"

namespace drev::scenes {

Ref<GameObject> Element(Ref<GameObject> parent, const std::string& name, Rect rect) {
    auto o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->rect = rect;
    return o;
}

Ref<Image> Picture(Ref<GameObject> parent, const std::string& name, Rect rect, const std::string& sprite) {
    auto image = Element(parent, name, rect)->AddComponent<Image>();
    image->sprite = sprite;
    return image;
}

Ref<Text> Label(Ref<GameObject> parent, const std::string& name, Rect rect, const std::string& text) {
    auto label = Element(parent, name, rect)->AddComponent<Text>();
    label->text = text;
    return label;
}

Ref<Button> ButtonAt(Ref<GameObject> parent, const std::string& name, Rect rect, Ref<Component> target,
                     const std::string& operation, std::vector<Value> args) {
    auto o = Element(parent, name, rect);
    o->AddComponent<Image>()->sprite = "button";
    auto b = o->AddComponent<Button>();
    if (!operation.empty()) b->onClick.Bind(target, operation, std::move(args));
    return b;
}

Ref<GameObject> CanvasRoot(const std::string& name, int sortingOrder) {
    auto o = GameObject::Create(name);
    o->AddComponent<RectTransform>()->rect = kFullScreen;
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

}  // namespace drev::scenes
