#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gpu/Renderer.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/Layout.h"
#include "tests/support/Contrast.h"

namespace drev::testing {
namespace {

// `over` blended onto `under`, as the renderer blends a piece with its alpha.
Color Over(Color over, Color under) {
    const float a = over.a;
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// What an environment shows behind the HUD: its sky, and its ground from the player's feet (lit as the world's
// shader lights an upward face) to its far edge, where it has turned into the fog.
std::vector<Color> Backdrops(const scenes::Environment& env) {
    const gpu::Atmosphere a = gpu::AtmosphereFor(std::string("Env") + env.name);
    const Vec3 l = a.lightDirection.normalized();
    const float diffuse = std::max(-l.y, 0.0f);
    const Color lit{env.ground.r * (a.ambient.r + a.light.r * diffuse),
                    env.ground.g * (a.ambient.g + a.light.g * diffuse),
                    env.ground.b * (a.ambient.b + a.light.b * diffuse), 1};
    std::vector<Color> out{a.sky};
    for (int k = 0; k <= 10; ++k) out.push_back(Mix(lit, a.fog, static_cast<float>(k) / 10));
    return out;
}

// The HUD's type is white with a dark rim: each glyph's edge meets its rim, not the sky, so the ratio that
// counts is the type against its rim as blended onto each backdrop. It must reach 4.5:1 (WCAG AA) over the
// sky and the ground of every environment, the snowfield's and the desert's included.
TEST(HudContrastTest, TheOutlinedTypeReadsOverEverySkyAndGround) {
    float bareWorst = 100;
    for (const scenes::Environment& env : scenes::kEnvironments) {
        SCOPED_TRACE(env.name);
        float worst = 100;
        for (const Color& backdrop : Backdrops(env)) {
            worst = std::min(worst, Contrast(scenes::kHudText, Over(scenes::kHudOutline, backdrop)));
            bareWorst = std::min(bareWorst, Contrast(scenes::kHudText, backdrop));
        }
        EXPECT_GE(worst, 4.5f);
    }
    // The backdrops are the ones that need the rim: bare white type would not read over all of them.
    EXPECT_LT(bareWorst, 1.5f);
}

}  // namespace
}  // namespace drev::testing
