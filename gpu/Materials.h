#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace drev::gpu {

// The named surfaces a shape may wear, each a small tiling picture made from seeded noise at load. Pictures
// are mostly light and plain in hue: the shape's colour tints them, so one material serves many colours.
// Alpha below 1 marks parts that shine by themselves (lit windows): there the picture shows its own colour,
// untinted and unlit. Parts that must stand out whatever the tint (markings, hazard stripes) are drawn in the
// picture, so such materials want a light tint.
struct MaterialLook {
    std::string_view name;
    float repeatsPerMetre;  // how often the picture repeats along a metre of surface
    float flow;             // metres a second the surface drifts (water), 0 for still ones
};

// Every material's picture is this many pixels a side, RGBA.
constexpr int kMaterialSide = 128;

// The materials in a fixed order: a material's index is its layer on the GPU.
std::size_t MaterialCount();
const MaterialLook& MaterialAt(std::size_t index);
// The index of a named material; -1 for an empty or unknown name (drawn plain).
int MaterialIndex(std::string_view name);

// The picture of material `index`: kMaterialSide² RGBA pixels, rows from v = 0, the same on every call.
std::vector<std::uint8_t> MaterialPicture(std::size_t index);

}  // namespace drev::gpu
