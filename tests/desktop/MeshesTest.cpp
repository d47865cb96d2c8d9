#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/desktop/Meshes.h"

namespace drev::desktop {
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
        {ShapeKind::Box, MeshDetail::Fine, "fine box"},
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

}  // namespace
}  // namespace drev::desktop
