#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/desktop/Renderer.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/SoldierDress.h"

namespace drev::testing {
namespace {

// Relative luminance of an sRGB colour, and the contrast ratio of two, as the accessibility guidelines
// define them.
float Luminance(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(SoldierDressTest, ContrastRatioIsTheGuidelinesOne) {
    EXPECT_NEAR(Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 1e-3f);
    EXPECT_NEAR(Contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1, 1e-6f);
    EXPECT_NEAR(Contrast({0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}), 3.98f, 0.01f);
}

// In every environment a soldier's uniform stands out against the ground under its feet and the sky behind it.
TEST(SoldierDressTest, EveryEnvironmentsUniformStandsOutFromItsGroundAndSky) {
    ASSERT_EQ(scenes::kDresses.size(), scenes::kEnvironments.size());
    for (std::size_t i = 0; i < scenes::kEnvironments.size(); ++i) {
        const scenes::Environment& env = scenes::kEnvironments[i];
        const Color sky = desktop::AtmosphereFor(std::string("Env") + env.name).sky;
        const Color uniform = scenes::kDresses[i].uniform;
        EXPECT_GE(Contrast(uniform, env.ground), 3) << env.name << ": against the ground";
        EXPECT_GE(Contrast(uniform, sky), 3) << env.name << ": against the sky";
    }
}

}  // namespace
}  // namespace drev::testing
