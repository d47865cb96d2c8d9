#pragma once

#include <string>
#include <vector>

#include "engine/render/Shape.h"
#include "engine/ui/UI.h"

namespace drev::scenes {

// Building blocks of the game's screens; rectangles are in reference pixels (1280 × 720, origin bottom
// left). Buttons that players must reach stay clear of the top and bottom 100 pixels, where banners go.
constexpr Rect kFullScreen{0, 0, 1280, 720};

// An element at `rect`, centred on other screens; one over the whole reference screen stretches with the screen.
Ref<GameObject> Element(Ref<GameObject> parent, const std::string& name, Rect rect);
Ref<Image> Picture(Ref<GameObject> parent, const std::string& name, Rect rect, const std::string& sprite);
Ref<Text> Label(Ref<GameObject> parent, const std::string& name, Rect rect, const std::string& text);
// A button bound to an operation of `target` (nothing bound when `operation` is empty).
Ref<Button> ButtonAt(Ref<GameObject> parent, const std::string& name, Rect rect, Ref<Component> target,
                     const std::string& operation, std::vector<Value> args = {});
// The button's caption: a label over the whole button, named "txtCaption".
Ref<Text> Captioned(Ref<Button> button, const std::string& caption);

// Sets what the element keeps its place by on screens of another shape (see engine/ui/Layout.h).
Ref<GameObject> Anchored(Ref<GameObject> element, Anchor anchor);
template <class T>
Ref<T> Anchored(Ref<T> part, Anchor anchor) {
    Anchored(part->gameObject(), anchor);
    return part;
}

// A panel that holds the player until closed: a full-screen element `name` whose dimmed backdrop takes every
// press beneath it, with the panel's picture at `rect` as its first child; its parts go on the returned
// element.
Ref<GameObject> ModalPanel(Ref<GameObject> canvas, const std::string& name, Rect rect);

Ref<GameObject> CanvasRoot(const std::string& name, int sortingOrder);

// The HUD's type: white with a dark rim, readable over every environment's sky and ground and over the
// dimmed level behind a panel.
constexpr Color kHudText = Color::white();
constexpr Color kHudOutline{0.02f, 0.02f, 0.04f, 0.9f};
// Gives the text the HUD's rim; handed back for chaining.
Ref<Text> Outlined(Ref<Text> text);

// A piece of a scene's world: an object at `at` (local to `parent`) that looks like a unit `kind` scaled to
// `size`, in `color`.
Ref<GameObject> Shaped(Ref<GameObject> parent, const std::string& name, Vec3 at, Vec3 size, ShapeKind kind,
                       Color color);

// Coins paid for one completed rewarded video on the screens that offer one.
constexpr int kRewardedCoinsAmount = 25;
constexpr float kCoinIconGap = 6;

// A screen's rewarded-coins parts: the coin template (owned by a Prefabs component on `owner`, so that it
// lives as long as the scene), the coin counter under `panel` (where the coins fly; its transform sits at
// the label's centre) with its coin icon kCoinIconGap left of it, and the rewarded-coins button under
// `panel`, hidden until a video is ready. The counter's box starts where the figure starts and is kept as
// wide as the figure; `counter` is the room given to it.
struct RewardedCoinsParts {
    Ref<GameObject> prefab, counter, button;
};
RewardedCoinsParts AddRewardedCoins(Ref<GameObject> panel, Ref<GameObject> owner, Ref<Component> screen, Rect button,
                                    Rect counter);

// Hands a screen the parts of its rewarded-coins flow: the coins fly to the counter and draw on `canvas`.
template <class Screen>
void GiveRewardedCoins(Screen& screen, const RewardedCoinsParts& parts, Ref<GameObject> canvas) {
    screen.rewardprefab = parts.prefab;
    screen.destination = parts.counter;
    screen.parent = canvas;
    screen.amount = kRewardedCoinsAmount;
    screen.RewardedCoinsButton = parts.button;
}

}  // namespace drev::scenes
