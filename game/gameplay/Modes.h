#pragma once

namespace drev::game {

// The modes chosen on the selection screen. A gameplay scene started directly, with no selection screen
// ever woken in this run, plays mode 1.
struct ChosenModes {
    bool m1 = true, m2 = false, m3 = false;
    bool fromSelection = false;  // false: the mode-1 fallback
};

ChosenModes CurrentModes();

}  // namespace drev::game
