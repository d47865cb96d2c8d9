#pragma once

#include <cstdint>

namespace drev::tween {
// A table of eases laid out by hand, one a line.
// clang-format off

// The eases, numbered in the order tween users know them: 0 unset, 1 linear, then in, out and in-out of
// each family. Scenes and saved designs refer to them by number, so the numbers never change.
enum class Ease : std::uint8_t {
    Unset = 0,
    Linear = 1,
    InSine, OutSine, InOutSine,        // 2 3 4
    InQuad, OutQuad, InOutQuad,        // 5 6 7
    InCubic, OutCubic, InOutCubic,     // 8 9 10
    InQuart, OutQuart, InOutQuart,     // 11 12 13
    InQuint, OutQuint, InOutQuint,     // 14 15 16
    InExpo, OutExpo, InOutExpo,        // 17 18 19
    InCirc, OutCirc, InOutCirc,        // 20 21 22
    InElastic, OutElastic, InOutElastic,  // 23 24 25
    InBack, OutBack, InOutBack,        // 26 27 28
    InBounce, OutBounce, InOutBounce,  // 29 30 31
};

inline constexpr int kEaseCount = 32;
// The overshoot of the back eases: about 10 % past the end.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased fraction for a fraction t of the way, t taken within [0, 1]. Every ease gives 0 at 0 and 1 at 1;
// elastic and back leave [0, 1] on the way. Unset eases as linear, and so does a number outside the set.
float Evaluate(Ease ease, float t);

// clang-format on
}  // namespace drev::tween
