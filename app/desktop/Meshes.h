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

MeshData BuildMesh(ShapeKind kind);

}  // namespace drev::desktop
