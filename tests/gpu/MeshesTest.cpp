#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gpu/Meshes.h"

namespace drev::gpu {
namespace {

// The window culls faces turned away, so a triangle wound the wrong way is a hole in the model, and a
// triangle without area is work for nothing. Every shape is convex and centred on the origin: a face's
// outward side is the one away from the centre.
TEST(MeshesTest, EveryTriangleHasAreaWindsOutwardsAndStaysInTheUnitCube) {
    struct Case {
        ShapeKind kind;
        MeshDetail detail;
        const char* name;
    };
    const Case cases[] = {
        {ShapeKind::Box, MeshDetail::Normal, "box"},
        {ShapeKind::Sphere, MeshDetail::Normal, "sphere"},
        {ShapeKind::Sphere, MeshDetail::Coarse, "coarse sphere"},
        {ShapeKind::Sphere, MeshDetail::Tiny, "tiny sphere"},
        {ShapeKind::Capsule, MeshDetail::Normal, "capsule"},
        {ShapeKind::Capsule, MeshDetail::Coarse, "coarse capsule"},
        {ShapeKind::Capsule, MeshDetail::Tiny, "tiny capsule"},
        {ShapeKind::Cylinder, MeshDetail::Normal, "cylinder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData m = BuildMesh(c.kind, c.detail);
        const std::size_t vertices = m.vertices.size() / 6;
        ASSERT_EQ(m.vertices.size() % 6, 0u);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        auto at = [&](std::uint16_t i) {
            return Vec3{m.vertices[i * 6u], m.vertices[i * 6u + 1], m.vertices[i * 6u + 2]};
        };
        for (std::size_t v = 0; v < vertices; ++v) {
            const Vec3 p = at(static_cast<std::uint16_t>(v));
            for (float x : {p.x, p.y, p.z}) EXPECT_LE(std::fabs(x), 0.5f + 1e-5f);
        }
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t], vertices);
            ASSERT_LT(m.indices[t + 1], vertices);
            ASSERT_LT(m.indices[t + 2], vertices);
            const Vec3 a = at(m.indices[t]), b = at(m.indices[t + 1]), d = at(m.indices[t + 2]);
            const Vec3 n = Vec3::Cross(b - a, d - a);
            EXPECT_GT(n.magnitude(), 1e-6f) << "triangle " << t / 3 << " has no area";
            const Vec3 centre = (a + b + d) * (1.0f / 3);
            EXPECT_GT(Vec3::Dot(n, centre), 0) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

// A huge box's faces are cut where fog starts and ends, so that per-vertex fog is exact: no triangle may
// reach across a cut, the pieces must still cover each face seen from the eye, exactly, and wind as the
// meshes do (outwards), or culling turns them into holes.
TEST(MeshesTest, FogBandedBoxCoversTheFacesTowardsTheEyeWithPiecesThatNeverCrossACut) {
    const BoxFrame ground{{0, -0.5f, 0}, {240, 0, 0}, {0, 1, 0}, {0, 0, 240}};
    const float sin20 = std::sin(0.35f), cos20 = std::cos(0.35f);
    // A box turned a quarter about y and tipped about x, to check that the faces follow its own axes.
    const BoxFrame turned{{10, 5, 30}, {0, 40 * sin20, -40 * cos20}, {0, 30 * cos20, 30 * sin20}, {50, 0, 0}};
    struct Case {
        const char* name;
        BoxFrame box;
        FogView view;
        float seenArea;  // of the faces whose outer side holds the eye
    };
    const Case cases[] = {
        // Standing on the ground: only its top is seen, and the cuts cross it.
        {"on the ground, level", ground, {{0, 1.7f, -40}, {0, 0, 1}, 40, 220}, 240 * 240},
        {"on the ground, looking down and aside",
         ground,
         {{30, 1.7f, 20}, Vec3{0.5f, -0.4f, 0.6f}.normalized(), 15, 130},
         240 * 240},
        // Fog beyond the whole box, and fog already complete before it: one piece a face.
        {"fog beyond it", ground, {{0, 1.7f, 0}, {0, 0, 1}, 500, 900}, 240 * 240},
        // From beyond its near end the thin side facing the eye shows too.
        {"inside the fog", ground, {{0, 1.7f, -400}, {0, 0, 1}, 10, 20}, 240 * 240 + 240},
        // Fog that starts and ends at once: a single cut.
        {"a sudden fog", ground, {{0, 1.7f, -40}, {0, 0, 1}, 60, 60}, 240 * 240},
        // Outside a turned box, above it and off two of its sides: three faces, 40 × 30, 50 × 40 and 30 × 50.
        {"beside a turned box", turned, {{60, 60, -30}, Vec3{-0.5f, -0.5f, 0.7f}.normalized(), 20, 90}, 4700},
        // A mirrored box (a negative scale on one axis) still shows its outer faces, wound outwards.
        {"on a mirrored ground",
         {{0, -0.5f, 0}, {-240, 0, 0}, {0, 1, 0}, {0, 0, 240}},
         {{0, 1.7f, -40}, {0, 0, 1}, 40, 220},
         240 * 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> out;
        AppendFogBandedBox(out, c.box, c.view);
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out.size() % 18, 0u);
        float area = 0;
        const float cuts[2] = {c.view.fogStart, c.view.fogEnd};
        auto depthOf = [&](const Vec3& p) { return Vec3::Dot(p - c.view.eye, c.view.forward); };
        for (std::size_t t = 0; t < out.size(); t += 18) {
            const Vec3 p[3] = {{out[t], out[t + 1], out[t + 2]},
                               {out[t + 6], out[t + 7], out[t + 8]},
                               {out[t + 12], out[t + 13], out[t + 14]}};
            const Vec3 normal{out[t + 3], out[t + 4], out[t + 5]};
            const Vec3 n = Vec3::Cross(p[1] - p[0], p[2] - p[0]);
            area += n.magnitude() / 2;
            EXPECT_GT(Vec3::Dot(n, normal), 0) << "triangle " << t / 18 << " winds inwards";
            EXPECT_NEAR(normal.magnitude(), 1, 1e-4f);
            for (float cut : cuts) {
                const float tolerance = 1e-3f * std::max(1.0f, std::fabs(cut));
                bool before = false, after = false;
                for (const Vec3& q : p) {
                    before = before || depthOf(q) < cut - tolerance;
                    after = after || depthOf(q) > cut + tolerance;
                }
                EXPECT_FALSE(before && after) << "triangle " << t / 18 << " crosses the cut at " << cut;
            }
        }
        EXPECT_NEAR(area, c.seenArea, 1e-3f * c.seenArea);
    }
}

}  // namespace
}  // namespace drev::gpu
