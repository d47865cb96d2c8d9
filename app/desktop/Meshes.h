#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Shape.h"

namespace drev::desktop {

// A unit shape: it fits the cube from -0.5 to 0.5 on every axis, so an object's scale is its size.
struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz
    std::vector<std::uint16_t> indices;
};

// How finely a shape is cut. The coarser round ones serve shapes small on screen, where a software
// rasteriser pays per triangle and the facets are too small to see; fine boxes serve huge ones, whose fog
// is worked out per vertex.
enum class MeshDetail { Normal, Coarse, Tiny, Fine };

MeshData BuildMesh(ShapeKind kind, MeshDetail detail = MeshDetail::Normal);

}  // namespace drev::desktop
