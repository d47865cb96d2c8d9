/*
 * Builds one mesh for the dome, the disc and the stars, and holds the shader that tells them apart
 * by uDisc. BuildSkyMesh appends the parts in that order to shared lists, so a part's first index
 * is the sum of the counts before it. A vertex's three floats mean something else in each part,
 * and the shader must read them as the mesh wrote them. Directions pass through the view with w =
 * 0, so its translation drops out and the sky stays round the eye.
 */
#include "gpu/Sky.h"

#include <cmath>
#include <numbers>

namespace drev::gpu {

// The dome's colour is worked out per vertex from its height: its rings crowd near the horizon, where
// the colour changes fastest. The disc's rings: 0 its centre, 1 its rim, 2 the halo's inner edge (at the
// rim, at the halo's strength) and 3 its outer edge (clear).
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec4 uSun;       // rgb, the disc's radius
uniform vec2 uHalo;      // the halo's radius and strength
uniform float uDisc;     // 1 while the disc is drawn, 2 the stars
uniform vec4 uVeil;
out vec4 vColor;
void main() {
    vec3 d;
    vec4 c;
    float r = 0.0;
    if (uDisc > 1.5) {
        d = normalize(aPos);
        c = vec4(uSun.rgb, length(aPos) - 1.0);
    } else if (uDisc > 0.5) {
        r = aPos.z < 2.5 ? uSun.w : uHalo.x;
        if (aPos.z < 0.5) r = 0.0;
        d = uSunDir;
        float a = aPos.z < 1.5 ? 1.0 : (aPos.z < 2.5 ? uHalo.y : 0.0);
        c = vec4(uSun.rgb, a);
    } else {
        d = aPos;
        float t = pow(clamp(d.y, 0.0, 1.0), 0.55);
        c = vec4(mix(uHorizon, uZenith, t), 1.0);
    }
    vColor = vec4(c.rgb * uVeil.w + uVeil.xyz, c.a);
    vec4 eye = uView * vec4(d, 0.0);
    vec4 p = uProj * vec4(eye.xyz, 1.0);
    // The disc is laid round its centre on the screen, so that it stays round wherever it is in the view
    // (a disc laid on the dome stretches towards the view's edges).
    p.xy += aPos.xy * r * vec2(uProj[0][0], uProj[1][1]) * p.w;
    // At the far plane, a hair nearer than the cleared depth.
    gl_Position = vec4(p.xy, p.w * 0.999999, p.w);
}
)";

const char* const kSkyFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

SkyMesh BuildSkyMesh() {
    SkyMesh m;
    // Degrees above the horizon. At 5 degrees the height is 0.087, which the shader's power of
    // 0.55 turns into 0.26, already a quarter of the way to the zenith's colour. Below 0 the
    // height is clamped and the colour stays the horizon's, so few rings are enough there.
    constexpr float kElevations[] = {-90, -20, -4, 0, 2, 5, 9, 14, 20, 28, 38, 50, 64, 78, 90};
    constexpr int kSides = 24;
    constexpr int kRings = sizeof kElevations / sizeof kElevations[0];
    const float tau = 2 * std::numbers::pi_v<float>;
    for (float e : kElevations) {
        const float el = e * std::numbers::pi_v<float> / 180;
        // One vertex more than there are sides: the last repeats the first, so that s + 1 needs no
        // wrap below. The disc's rings have no such repeat and wrap in at() instead.
        for (int s = 0; s <= kSides; ++s) {
            const float a = tau * static_cast<float>(s) / kSides;
            m.vertices.insert(m.vertices.end(), {std::cos(el) * std::cos(a), std::sin(el), std::cos(el) * std::sin(a)});
        }
    }
    for (int r = 0; r + 1 < kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            // A ring has 25 vertices, so the first quad joins 0 and 1 to 25 and 26 on the ring
            // above. The whole mesh has 375 + 61 + 480 = 916 vertices; 16-bit indices can address
            // 65536.
            const auto a = static_cast<std::uint16_t>(r * (kSides + 1) + s);
            const auto b = static_cast<std::uint16_t>(a + kSides + 1);
            const auto a1 = static_cast<std::uint16_t>(a + 1), b1 = static_cast<std::uint16_t>(b + 1);
            m.indices.insert(m.indices.end(), {a, b, a1, a1, b, b1});
        }
    m.domeIndices = static_cast<std::uint32_t>(m.indices.size());

    constexpr int kDiscSides = 20;
    const auto centre = static_cast<std::uint16_t>(m.vertices.size() / 3);
    m.vertices.insert(m.vertices.end(), {0, 0, 0});
    for (int ring = 1; ring <= 3; ++ring)
        for (int s = 0; s < kDiscSides; ++s) {
            const float a = tau * static_cast<float>(s) / kDiscSides;
            m.vertices.insert(m.vertices.end(), {std::cos(a), std::sin(a), static_cast<float>(ring)});
        }
    auto at = [&](int ring, int s) {
        return static_cast<std::uint16_t>(centre + 1 + (ring - 1) * kDiscSides + (s % kDiscSides));
    };
    for (int s = 0; s < kDiscSides; ++s) {
        m.indices.insert(m.indices.end(), {centre, at(1, s), at(1, s + 1)});
        // No triangles join rings 1 and 2: both lie at the disc's radius, and the doubled ring
        // lets alpha drop there at once from 1 to the halo's strength.
        m.indices.insert(m.indices.end(), {at(2, s), at(3, s), at(2, s + 1), at(2, s + 1), at(3, s), at(3, s + 1)});
    }
    m.discIndices = static_cast<std::uint32_t>(m.indices.size()) - m.domeIndices;

    // Stars from a fixed seed, above the haze near the horizon, each a triangle a couple of pixels wide.
    std::uint32_t seed = 0x5eed5u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    constexpr int kStars = 160;
    constexpr float kSize = 0.0022f;
    for (int i = 0; i < kStars; ++i) {
        // The product of two draws leans towards 0, so dim stars outnumber bright ones.
        const float a = tau * next(), y = 0.15f + 0.85f * next(), brightness = 0.35f + 0.65f * next() * next();
        const float across = std::sqrt(1 - y * y);
        const float dx = std::cos(a) * across, dz = std::sin(a) * across;
        // Two directions across the star's own spot on the dome.
        const float ux = -std::sin(a), uz = std::cos(a);
        const float vx = -y * std::cos(a), vy = across, vz = -y * std::sin(a);
        const auto first = static_cast<std::uint16_t>(m.vertices.size() / 3);
        const float corners[3][2] = {{0, 1.2f}, {-1, -0.6f}, {1, -0.6f}};
        for (const auto& c : corners) {
            const float px = dx + (ux * c[0] + vx * c[1]) * kSize, py = y + vy * c[1] * kSize,
                        pz = dz + (uz * c[0] + vz * c[1]) * kSize;
            // Brought back to the unit dome, then lengthened: brightness 0.5 gives length 1.5,
            // from which the shader takes 1 to get alpha 0.5. The three corners share one length,
            // so a star is evenly bright.
            const float scale = (1 + brightness) / std::sqrt(px * px + py * py + pz * pz);
            m.vertices.insert(m.vertices.end(), {px * scale, py * scale, pz * scale});
        }
        m.indices.insert(m.indices.end(),
                         {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)});
    }
    m.starIndices = static_cast<std::uint32_t>(m.indices.size()) - m.domeIndices - m.discIndices;
    return m;
}

}  // namespace drev::gpu
