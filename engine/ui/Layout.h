#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/ui/UI.h"

// One scale for the whole interface. Screens are designed on the 1280 × 720 reference; on the real screen each
// top canvas lays out in its area (the screen less the safe-area insets, and less the banner's strip when the
// canvas is drawn beneath the banner), scaled by one factor that fits the reference into that area, so
// nothing stretches unevenly and pictures keep their aspect. The room left over on the longer axis goes to
// the anchors: an element keeps its designed distance, times the scale, to the edge or corner of its parent
// it is anchored to, or to the parent's centre.
namespace drev::ui {

// The area a top canvas of `sortingOrder` lays out in, in screen pixels.
Rect LayoutArea(const Screen& screen, int sortingOrder);
// The one factor from reference units to pixels in `area`: the reference fits it on both axes.
float LayoutScale(const Rect& area);

// Where an element designed at `rect` goes, given where its parent went (`parentPlaced`, pixels), the
// parent's designed rectangle and the canvas's scale.
Rect PlaceIn(const Rect& parentPlaced, const Rect& parentDesign, const Rect& rect, Anchor anchor, float scale);

// Where an element went and what its children lay out against: its placed rectangle (pixels), its designed
// one and its canvas's scale.
struct Frame {
    Rect placed, design;
    float scale = 1;
};

// An element's frame, walking up to its top element. A top element (no parent with a RectTransform) that holds
// a canvas fills its layout area; any other top element is placed in the area of the canvas it draws on, the
// area standing for the reference screen. An element with no RectTransform takes its parent's frame.
Frame FrameOf(const GameObject& o, const Screen& screen);
// One step down from the parent's frame, for walks that go top-down (drawing, the press rule).
Frame ChildFrame(const Frame& parent, const GameObject& child);

// Where the element is on the screen, in pixels.
Rect Placed(const GameObject& o, const Screen& screen);
// The scale of the canvas the element lays out in.
float ScaleOf(const GameObject& o, const Screen& screen);

}  // namespace drev::ui
