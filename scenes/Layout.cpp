#include "scenes/Layout.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "game/menus/ShowCoins.h"

namespace drev::scenes {

Ref<GameObject> Element(Ref<GameObject> parent, const std::string& name, Rect rect) {
    auto o = GameObject::Create(name, parent);
    auto rt = o->AddComponent<RectTransform>();
    rt->rect = rect;
    // What is drawn over the whole reference screen (a backdrop, a veil, a screen's panel) stands for the
    // screen: it stretches to fill whatever screen it is on.
    if (rect == kFullScreen) rt->anchor = Anchor::Stretch;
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

Ref<Text> Captioned(Ref<Button> button, const std::string& caption) {
    return Label(button->gameObject(), "txtCaption", button->GetComponent<RectTransform>()->rect, caption);
}

Ref<Text> Outlined(Ref<Text> text) {
    text->outline = kHudOutline;
    return text;
}

Ref<GameObject> Anchored(Ref<GameObject> element, Anchor anchor) {
    if (auto rt = element->GetComponent<RectTransform>()) rt->anchor = anchor;
    return element;
}

Ref<GameObject> ModalPanel(Ref<GameObject> canvas, const std::string& name, Rect rect) {
    auto modal = Anchored(Element(canvas, name, kFullScreen), Anchor::Stretch);
    auto backdrop = modal->AddComponent<Image>();
    backdrop->color = {0, 0, 0, 0.55f};
    Picture(modal, "imgFrame", rect, "panel");
    return modal;
}

Ref<GameObject> CanvasRoot(const std::string& name, int sortingOrder) {
    auto o = GameObject::Create(name);
    auto rt = o->AddComponent<RectTransform>();
    rt->rect = kFullScreen;
    rt->anchor = Anchor::Stretch;  // a canvas is the screen (less the safe area, and the banner's strip beneath it)
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

Ref<GameObject> Shaped(Ref<GameObject> parent, const std::string& name, Vec3 at, Vec3 size, ShapeKind kind,
                       Color color) {
    auto o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalScale(size);
    auto shape = o->AddComponent<Shape>();
    shape->kind = kind;
    shape->color = color;
    return o;
}

RewardedCoinsParts AddRewardedCoins(Ref<GameObject> panel, Ref<GameObject> owner, Ref<Component> screen, Rect button,
                                    Rect counter) {
    RewardedCoinsParts parts;
    parts.prefab = owner->AddComponent<Prefabs>()->Create("Coin");
    parts.prefab->AddComponent<RectTransform>()->rect = {0, 0, 48, 48};
    auto coinImage = parts.prefab->AddComponent<Image>();
    coinImage->sprite = "coin";
    coinImage->raycastTarget = false;  // flying over the button, the coins leave it pressable

    parts.counter = Element(panel, "txtCoins", counter);
    parts.counter->AddComponent<Text>();
    // The stored balance, rising as each coin lands; its box as wide as the figure.
    parts.counter->AddComponent<game::showcoins>()->fitWidth = true;
    Vec2 middle = counter.center();
    parts.counter->transform.SetPosition({middle.x, middle.y, 0});
    const float icon = std::min(counter.height, 40.0f);
    Anchored(Picture(parts.counter, "imgCoin",
                     {counter.x - icon - kCoinIconGap, counter.y + (counter.height - icon) / 2, icon, icon}, "coin"),
             Anchor::Left);

    // The coins spring from the screen's object: it stands where its button is.
    const Vec2 from = button.center();
    screen->transform().SetPosition({from.x, from.y, 0});
    auto earn = ButtonAt(panel, "btnRewardedCoins", button, screen, "EarnCoins");
    Captioned(earn, "Free coins");
    parts.button = earn->gameObject();
    parts.button->SetActive(false);
    return parts;
}

}  // namespace drev::scenes
