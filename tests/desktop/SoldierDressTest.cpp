/*
 * Checks that soldiers stay visible: each uniform must keep a contrast ratio of at least 3 with
 * the ground and the sky of the environment at the same index. The ratio helper is pinned first,
 * because the second test relies on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gpu/Renderer.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/SoldierDress.h"
#include "tests/support/Contrast.h"

namespace drev::testing {
namespace {

TEST(SoldierDressTest, ContrastRatioIsTheGuidelinesOne) {
    EXPECT_NEAR(Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 1e-3f);
    EXPECT_NEAR(Contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1, 1e-6f);
    // Linearised, 0.5 is about 0.214, so the ratio is 1.05 / 0.264 = 3.98; without that step it
    // would be 1.05 / 0.55 = 1.91.
    EXPECT_NEAR(Contrast({0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}), 3.98f, 0.01f);
}

// In every environment a soldier's uniform stands out against the ground under its feet and the sky behind it.
TEST(SoldierDressTest, EveryEnvironmentsUniformStandsOutFromItsGroundAndSky) {
    // This has to stop the test, since the loop uses one index for both tables and would read past
    // the end of a shorter kDresses.
    ASSERT_EQ(scenes::kDresses.size(), scenes::kEnvironments.size());
    for (std::size_t i = 0; i < scenes::kEnvironments.size(); ++i) {
        const scenes::Environment& env = scenes::kEnvironments[i];
        const Color sky = gpu::AtmosphereFor(std::string("Env") + env.name).sky;
        const Color uniform = scenes::kDresses[i].uniform;
        EXPECT_GE(Contrast(uniform, env.ground), 3) << env.name << ": against the ground";
        EXPECT_GE(Contrast(uniform, sky), 3) << env.name << ": against the sky";
    }
}

}  // namespace
}  // namespace drev::testing
