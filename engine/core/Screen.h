#pragma once

namespace drev {

// Pixels at each edge of the screen that a display cut-out or the system's bars take: nothing the player must
// read or press goes there.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

enum class ScreenEdge { Top, Bottom };

// A strip along the top or bottom of the safe area that an overlay takes for itself (the advert banner):
// canvases drawn beneath the overlay lay out in what remains.
struct ReservedStrip {
    bool shown = false;
    ScreenEdge edge = ScreenEdge::Top;
    float height = 0;      // pixels
    int sortingOrder = 0;  // the overlay's canvas: canvases with a lower order lay out around the strip
};

// The screen the interface is laid out on, in pixels, origin bottom left. Headless runs keep the reference
// size (1280 × 720) unless told otherwise, so pixels and reference units agree there.
struct Screen {
    int width = 1280, height = 720;
    Insets safeArea;
    ReservedStrip banner;
};

}  // namespace drev
