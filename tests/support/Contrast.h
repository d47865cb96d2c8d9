#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace drev::testing {

// Relative luminance of an sRGB colour, and the contrast ratio of two, as the accessibility guidelines define
// them.
inline float Luminance(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float ContrastOfLuminances(float la, float lb) {
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

inline float Contrast(const Color& a, const Color& b) { return ContrastOfLuminances(Luminance(a), Luminance(b)); }

}  // namespace drev::testing
