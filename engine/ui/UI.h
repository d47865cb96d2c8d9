#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Texture.h"

namespace drev {

// What a button or toggle calls when pressed: scene bindings to registered operations of components (checked
// when bound: an unknown operation is an error at once) and listeners added in code.
class ClickEvent {
public:
    void Bind(Ref<Component> target, const std::string& operation, std::vector<Value> args = {});
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;
    std::size_t bindingCount() const { return bindings_.size(); }
    // The components the scene bindings call, in binding order (empty ones included as they are).
    std::vector<Ref<Component>> targets() const;
    void Remap(const RefRemap& remap);

private:
    struct Binding {
        Ref<Component> target;
        std::string operation;
        std::vector<Value> args;
    };
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

// What an element keeps its distance to when the screen is not 16:9: the matching edge or corner of its
// parent, or the parent's centre (the default); a stretched element keeps its share of the parent on both
// axes. See engine/ui/Layout.h.
enum class Anchor { Centre, Left, Right, Bottom, Top, BottomLeft, BottomRight, TopLeft, TopRight, Stretch };

template <>
struct EnumNames<Anchor> {
    static constexpr std::array<std::string_view, 10> names{
        "Centre", "Left", "Right", "Bottom", "Top", "BottomLeft", "BottomRight", "TopLeft", "TopRight", "Stretch"};
};

// Where an element sits as designed, in reference pixels (1280 × 720, origin bottom left), and what it keeps
// its place by on other screens. Where it is drawn and pressed on the real screen is ui::Placed.
class RectTransform final : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    static void Describe(TypeBuilder<RectTransform>& t);
    Rect rect;
    Anchor anchor = Anchor::Centre;
};

// A layer of interface with a drawing order: higher sortingOrder draws on top and takes presses first. A
// disabled canvas draws nothing under it and takes no presses.
class Canvas final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& t);
    int sortingOrder = 0;
};

// Opacity and interactivity for a whole subtree.
class CanvasGroup final : public Behaviour {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    static void Describe(TypeBuilder<CanvasGroup>& t);
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Text final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Text";
    static void Describe(TypeBuilder<Text>& t);
    std::string text;
    Color color = Color::white();
    int fontSize = 28;
    // A rim round every glyph, so that the text reads over any sky or ground (the HUD's); none while its
    // alpha is 0.
    Color outline{0, 0, 0, 0};
};

// How an image shows its fill amount: a share of its width from the left, of its height from the bottom, or
// of a full turn clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

class Image final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& t);
    std::string sprite;
    // A picture made at run time (a download), shown instead of the sprite when set.
    std::shared_ptr<const Texture> texture;
    Color color = Color::white();
    bool raycastTarget = true;
    FillMethod fillMethod = FillMethod::Horizontal;

    int textureWidth() const { return texture ? texture->width : 0; }
    int textureHeight() const { return texture ? texture->height : 0; }

    float fillAmount() const { return fill_; }
    // Kept within 0..1.
    void SetFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    float fill_ = 1.0f;
};

class Button final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& t);
    bool interactable = true;
    ClickEvent onClick;

    // A press as the interface delivers it: nothing when the button cannot be pressed.
    void Press();
    void RemapReferences(const RefRemap& remap) override { onClick.Remap(remap); }
};

class Toggle final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Toggle";
    static void Describe(TypeBuilder<Toggle>& t);
    bool interactable = true;
    ClickEvent onValueChanged;

    bool isOn() const { return on_; }
    void SetIsOn(bool on);
    void Press();
    void RemapReferences(const RefRemap& remap) override { onValueChanged.Remap(remap); }

private:
    bool on_ = false;
};

// Questions about groups above an element, shared by drawing and the press rule.
namespace ui {
// Product of the opacities of the CanvasGroups above (and on) the object.
float EffectiveAlpha(const GameObject& o);
// False when a CanvasGroup above it is not interactable.
bool GroupsInteractable(const GameObject& o);
// True when a CanvasGroup above it lets presses through to what is beneath.
bool LetsPressesThrough(const GameObject& o);
Ref<Canvas> CanvasOf(const GameObject& o);
}  // namespace ui

void RegisterUITypes();

}  // namespace drev
