#include "gpu/Meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drev::gpu {

namespace {

void Vertex(MeshData& m, Vec3 p, Vec3 n) { m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

std::uint16_t Count(const MeshData& m) { return static_cast<std::uint16_t>(m.vertices.size() / 6); }

// The two axes spanning a unit box's face, so that it winds outwards.
void FaceAxes(const Vec3& n, Vec3& u, Vec3& v) {
    u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    v = Vec3::Cross(n, u);
}

constexpr Vec3 kFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Four corners to a face, counter-clockwise seen from outside, as the lathed shapes wind.
MeshData Box() {
    MeshData m;
    for (const Vec3& n : kFaceNormals) {
        Vec3 u, v;
        FaceAxes(n, u, v);
        const std::uint16_t a = Count(m);
        const Vec3 c = n * 0.5f;
        const Vec3 hu = u * 0.5f, hv = v * 0.5f;
        for (const Vec3& corner : {c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv}) Vertex(m, corner, n);
        const auto b = static_cast<std::uint16_t>(a + 1), d = static_cast<std::uint16_t>(a + 2),
                   e = static_cast<std::uint16_t>(a + 3);
        m.indices.insert(m.indices.end(), {a, b, d, a, d, e});
    }
    return m;
}

// Rings from the bottom to the top: each ring a height, a radius and a normal's vertical part.
struct Ring {
    float y, radius, ny, nr;
};

MeshData Lathe(const std::vector<Ring>& rings, int sides, bool caps) {
    MeshData m;
    const float tau = 2 * std::numbers::pi_v<float>;
    for (const Ring& r : rings)
        for (int s = 0; s <= sides; ++s) {
            float a = tau * static_cast<float>(s) / static_cast<float>(sides);
            float c = std::cos(a), sn = std::sin(a);
            Vertex(m, {c * r.radius, r.y, sn * r.radius}, Vec3{c * r.nr, r.ny, sn * r.nr}.normalized());
        }
    const int stride = sides + 1;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < sides; ++s) {
            auto a = static_cast<std::uint16_t>(static_cast<int>(i) * stride + s);
            auto b = static_cast<std::uint16_t>(a + stride);
            auto a1 = static_cast<std::uint16_t>(a + 1), b1 = static_cast<std::uint16_t>(b + 1);
            // At a pole one triangle of the pair has no area: it is left out rather than set up for nothing.
            if (rings[i].radius > 0) m.indices.insert(m.indices.end(), {a, b, a1});
            if (rings[i + 1].radius > 0) m.indices.insert(m.indices.end(), {a1, b, b1});
        }
    if (caps) {
        for (bool top : {false, true}) {
            const Ring& r = top ? rings.back() : rings.front();
            Vec3 n{0, top ? 1.0f : -1.0f, 0};
            std::uint16_t centre = Count(m);
            Vertex(m, {0, r.y, 0}, n);
            for (int s = 0; s <= sides; ++s) {
                float a = tau * static_cast<float>(s) / static_cast<float>(sides);
                Vertex(m, {std::cos(a) * r.radius, r.y, std::sin(a) * r.radius}, n);
            }
            for (int s = 0; s < sides; ++s) {
                auto p = static_cast<std::uint16_t>(centre + 1 + s);
                auto q = static_cast<std::uint16_t>(p + 1);
                if (top) m.indices.insert(m.indices.end(), {centre, q, p});
                else m.indices.insert(m.indices.end(), {centre, p, q});
            }
        }
    }
    return m;
}

std::vector<Ring> Hemisphere(float centreY, float radius, bool upper, int steps) {
    std::vector<Ring> rings;
    const float half = std::numbers::pi_v<float> / 2;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float phi = upper ? t * half : -half + t * half;  // from the equator up, or from the pole to the equator
        const bool pole = upper ? i == steps : i == 0;
        const float across = pole ? 0 : std::cos(phi);
        rings.push_back({centreY + radius * std::sin(phi), radius * across, std::sin(phi), across});
    }
    return rings;
}

using Polygon = std::vector<Vec3>;

// A convex polygon's part on one side of a view depth (Sutherland and Hodgman against one plane).
Polygon KeepSide(const Polygon& in, const FogView& view, float depth, bool nearer) {
    Polygon out;
    auto side = [&](const Vec3& p) {
        const float d = Vec3::Dot(p - view.eye, view.forward) - depth;
        return nearer ? -d : d;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vec3& a = in[i];
        const Vec3& b = in[(i + 1) % in.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

}  // namespace

void AppendFogBandedBox(std::vector<float>& out, const BoxFrame& box, const FogView& view) {
    const float start = view.fogStart, end = std::max(view.fogEnd, view.fogStart);
    auto world = [&](const Vec3& unit) { return box.x * unit.x + box.y * unit.y + box.z * unit.z; };
    for (const Vec3& n : kFaceNormals) {
        Vec3 u, v;
        FaceAxes(n, u, v);
        const Vec3 centre = box.centre + world(n * 0.5f), du = world(u * 0.5f), dv = world(v * 0.5f);
        const Vec3 outward = world(n);
        if (Vec3::Dot(outward, view.eye - centre) <= 0) continue;  // turned away: culled anyway
        const Vec3 normal = outward.normalized();
        Polygon face{centre - du - dv, centre + du - dv, centre + du + dv, centre - du + dv};
        // A mirrored box (a negative scale) would wind its faces inwards: they are turned back.
        if (Vec3::Dot(Vec3::Cross(du, dv), outward) < 0) std::reverse(face.begin(), face.end());
        // Nearer than the fog, within it, and past it.
        const Polygon pieces[3] = {KeepSide(face, view, start, true),
                                   KeepSide(KeepSide(face, view, start, false), view, end, true),
                                   KeepSide(face, view, end, false)};
        const float faceArea = Vec3::Cross(du, dv).magnitude() * 4;
        for (const Polygon& piece : pieces) {
            for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
                // A sliver left where a corner sits on a cut draws nothing and still costs a triangle.
                if (Vec3::Cross(piece[i] - piece[0], piece[i + 1] - piece[0]).magnitude() <= faceArea * 1e-7f) continue;
                for (const Vec3* p : {&piece[0], &piece[i], &piece[i + 1]})
                    out.insert(out.end(), {p->x, p->y, p->z, normal.x, normal.y, normal.z});
            }
        }
    }
}

MeshData BuildMesh(ShapeKind kind, MeshDetail detail) {
    // Rings from a pole to the equator, and sides around: finer for shapes large on screen.
    struct Cut {
        int sphereSteps, sphereSides, capsuleSteps, capsuleSides;
    };
    constexpr Cut kNormal{8, 20, 6, 16}, kCoarse{3, 8, 2, 8}, kTiny{2, 6, 1, 6};
    const Cut& cut = detail == MeshDetail::Tiny ? kTiny : detail == MeshDetail::Coarse ? kCoarse : kNormal;
    switch (kind) {
        case ShapeKind::Box: return Box();
        case ShapeKind::Sphere: {
            auto rings = Hemisphere(0, 0.5f, false, cut.sphereSteps);
            auto upper = Hemisphere(0, 0.5f, true, cut.sphereSteps);
            rings.insert(rings.end(), upper.begin() + 1, upper.end());
            return Lathe(rings, cut.sphereSides, false);
        }
        case ShapeKind::Capsule: {
            // Radius a quarter, so that the straight part shows within the unit height.
            auto rings = Hemisphere(-0.25f, 0.25f, false, cut.capsuleSteps);
            auto upper = Hemisphere(0.25f, 0.25f, true, cut.capsuleSteps);
            rings.insert(rings.end(), upper.begin(), upper.end());
            return Lathe(rings, cut.capsuleSides, false);
        }
        case ShapeKind::Cylinder: return Lathe({{-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 0, 1}}, 20, true);
    }
    return Box();
}

}  // namespace drev::gpu
