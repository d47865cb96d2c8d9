/*
 * Turns rectangles designed on the reference screen into pixel rectangles. FrameOf recurses up to
 * the top element, where LayoutArea gives the room and LayoutScale the factor; ChildFrame then
 * carries that one factor down a level at a time, and PlaceIn solves the two axes separately
 * through Axis. Nothing is cached, so each query walks the parents again.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

namespace drev::ui {

Rect LayoutArea(const Screen& screen, int sortingOrder) {
    const Insets& s = screen.safeArea;
    Rect area{s.left, s.bottom, static_cast<float>(screen.width) - s.left - s.right,
              static_cast<float>(screen.height) - s.top - s.bottom};
    const ReservedStrip& strip = screen.banner;
    // Strictly below: a canvas with the strip's own order keeps the full height.
    if (strip.shown && sortingOrder < strip.sortingOrder) {
        const float h = std::min(strip.height, area.height);
        area.height -= h;
        // y grows upwards, so a bottom strip also lifts the origin, while a top one just shortens
        // the area.
        if (strip.edge == ScreenEdge::Bottom) area.y += h;
    }
    // Insets larger than the screen would leave negative sizes, and with them a negative scale
    // that mirrors the layout.
    area.width = std::max(area.width, 0.0f);
    area.height = std::max(area.height, 0.0f);
    return area;
}

// An area of 1600 × 720 gives min(1.25, 1) = 1 and leaves 320 pixels of width to the anchors.
float LayoutScale(const Rect& area) { return std::min(area.width / kReferenceWidth, area.height / kReferenceHeight); }

namespace {

// One axis: where the span [at, at + size] of a parent designed as [pAt, pAt + pSize] and placed as
// [qAt, qAt + qSize] goes.
enum class Side { Low, Middle, High, Stretch };

// Take a parent designed at 0..1280 and placed at 0..1600, scale 1, and a span at 1180 of size 80.
// Low puts it at 1180, High at 1600 - 100 = 1500, Middle at 800 + 540 = 1340, all still 80 wide;
// Stretch uses k = 1.25 and gives 1475, 100 wide.
void Axis(float qAt, float qSize, float pAt, float pSize, float at, float size, Side side, float scale, float& outAt,
          float& outSize) {
    switch (side) {
        case Side::Low:
            outAt = qAt + (at - pAt) * scale;
            outSize = size * scale;
            return;
        case Side::High:
            outAt = qAt + qSize - (pAt + pSize - at) * scale;
            outSize = size * scale;
            return;
        case Side::Middle:
            outAt = qAt + qSize / 2 + (at - (pAt + pSize / 2)) * scale;
            outSize = size * scale;
            return;
        case Side::Stretch: {
            // A parent designed with no size has no ratio to take, so the common scale stands in
            // for the division by zero.
            const float k = pSize > 0 ? qSize / pSize : scale;
            outAt = qAt + (at - pAt) * k;
            outSize = size * k;
            return;
        }
    }
}

Side Horizontal(Anchor a) {
    switch (a) {
        case Anchor::Left:
        case Anchor::BottomLeft:
        case Anchor::TopLeft: return Side::Low;
        case Anchor::Right:
        case Anchor::BottomRight:
        case Anchor::TopRight: return Side::High;
        case Anchor::Stretch: return Side::Stretch;
        // Top and Bottom say nothing about this axis, so they are centred across, as Centre is.
        default: return Side::Middle;
    }
}

Side Vertical(Anchor a) {
    switch (a) {
        case Anchor::Bottom:
        case Anchor::BottomLeft:
        case Anchor::BottomRight: return Side::Low;
        case Anchor::Top:
        case Anchor::TopLeft:
        case Anchor::TopRight: return Side::High;
        case Anchor::Stretch: return Side::Stretch;
        default: return Side::Middle;
    }
}

// The nearest parent with a RectTransform, or null.
const GameObject* LaidOutParent(const GameObject& o) {
    // Objects without a RectTransform are stepped over, so grouping objects do not affect the
    // layout.
    for (auto p = o.parent(); p; p = p->parent())
        if (p->GetComponent<RectTransform>()) return p.get();
    return nullptr;
}

constexpr Rect kReference{0, 0, kReferenceWidth, kReferenceHeight};

}  // namespace

Rect PlaceIn(const Rect& parentPlaced, const Rect& parentDesign, const Rect& rect, Anchor anchor, float scale) {
    Rect out;
    Axis(parentPlaced.x, parentPlaced.width, parentDesign.x, parentDesign.width, rect.x, rect.width, Horizontal(anchor),
         scale, out.x, out.width);
    Axis(parentPlaced.y, parentPlaced.height, parentDesign.y, parentDesign.height, rect.y, rect.height,
         Vertical(anchor), scale, out.y, out.height);
    return out;
}

Frame FrameOf(const GameObject& o, const Screen& screen) {
    // The canvas and screen are read at the top element alone, so a canvas nested deeper changes
    // neither area nor scale.
    if (const GameObject* parent = LaidOutParent(o)) return ChildFrame(FrameOf(*parent, screen), o);
    auto canvas = CanvasOf(o);
    // An element under no canvas is laid out as if its order were 0.
    const Rect area = LayoutArea(screen, canvas ? canvas->sortingOrder : 0);
    const float scale = LayoutScale(area);
    auto rt = o.GetComponent<RectTransform>();
    if (!rt) return {area, kReference, scale};
    // A canvas is the screen: it takes the whole area, however it was drawn.
    if (o.GetComponent<Canvas>()) return {area, rt->rect, scale};
    return {PlaceIn(area, kReference, rt->rect, rt->anchor, scale), rt->rect, scale};
}

Frame ChildFrame(const Frame& parent, const GameObject& child) {
    auto rt = child.GetComponent<RectTransform>();
    // The parent's frame passes through unchanged, so a top-down walk can call this for every
    // object it meets.
    if (!rt) return parent;
    return {PlaceIn(parent.placed, parent.design, rt->rect, rt->anchor, parent.scale), rt->rect, parent.scale};
}

Rect Placed(const GameObject& o, const Screen& screen) { return FrameOf(o, screen).placed; }

float ScaleOf(const GameObject& o, const Screen& screen) { return FrameOf(o, screen).scale; }

}  // namespace drev::ui
