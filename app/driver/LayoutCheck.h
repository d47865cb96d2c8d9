#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/driver/Session.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

// `drevmark --check-layout WxH`: every screen of the game laid out on a screen of that size, with and without
// a banner, looked over for what a player would see go wrong. Headless, so without font metrics: a text's
// laid-out size is estimated from its font size (see EstimatedTextSize).
//
// What is a fault, between two shown elements (or one and the screen):
// - a text that does not fit its box: its words, wrapped as the renderer wraps them, are wider or taller;
// - two texts whose laid-out texts overlap;
// - a button or toggle partly under another element drawn over it that takes presses (part of the button
//   cannot be pressed);
// - a text or a button that reaches outside the safe area (off the screen included), or into the banner's
//   strip while it shows, on a canvas drawn beneath the banner.
// What is not:
// - an element and its own parents or children (a caption in its button, a button on its panel);
// - an element drawn over by a sheet (a shown image at least half opaque) that covers it wholly: it is behind a
//   modal panel or a full-screen backdrop, out of play while that shows;
// - the banner's own canvas against the strip it reserves.
namespace drev::driver {

struct LayoutFault {
    std::string first, second;  // the elements' paths; `second` may name the screen's edge or the strip
    std::string what;
};

// The faults of the interface as it stands in `world`, laid out on its screen.
std::vector<LayoutFault> CheckLayout(const World& world);

// A text's size on the screen, in the design's pixels: its words wrapped at `boxWidth` as the renderer
// wraps them, each character as wide as DejaVu Sans draws its kind on average (a space or narrow letter
// about a third of the font size, a capital about three quarters, the rest six tenths) and each line 1.17
// times the font size. Errs a little wide, so a text it passes fits with the real font.
struct TextSize {
    float width = 0, height = 0;
    bool wordTooLong = false;  // a single word wider than the box
};
TextSize EstimatedTextSize(const std::string& text, float fontSize, float boxWidth);

// `drevmark --check-layout`: each game scene of the catalog started alone, its interface checked as it
// opens, then with each of its hidden panels shown in turn; each of those with no banner, one at the top and
// one at the bottom. One line per fault on `out`; 1 when any, else 0 with a one-line summary.
int RunLayoutCheck(const SceneCatalog& catalog, Options run, std::ostream& out);

}  // namespace drev::driver
