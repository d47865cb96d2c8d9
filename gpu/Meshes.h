#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Shape.h"

namespace drev::gpu {

// A unit shape: it fits the cube from -0.5 to 0.5 on every axis, so an object's scale is its size.
struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz
    std::vector<std::uint16_t> indices;
};

// How finely a shape is cut. The coarser round ones serve shapes small on screen, where a software
// rasteriser pays per triangle and the facets are too small to see.
enum class MeshDetail { Normal, Coarse, Tiny };

MeshData BuildMesh(ShapeKind kind, MeshDetail detail = MeshDetail::Normal);

// A box placed in the world: its centre and its three edges (rotated and scaled axes, full length).
struct BoxFrame {
    Vec3 centre, x, y, z;
};

// The view a box is cut for: where the eye is, where it looks (unit), and the view depths where fog starts
// and is complete.
struct FogView {
    Vec3 eye, forward;
    float fogStart = 0, fogEnd = 0;
};

// The faces of `box` turned towards the eye, in world space, as triangles (position xyz, normal xyz per
// vertex) appended to `out`, wound as BuildMesh winds them. Each face is cut where fog starts and where it
// is complete: fog grows evenly with view depth between the two and is flat outside them, so on every
// piece fog worked out per vertex is exact per pixel, however large the box.
void AppendFogBandedBox(std::vector<float>& out, const BoxFrame& box, const FogView& view);

}  // namespace drev::gpu
