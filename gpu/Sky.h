#pragma once

#include <cstdint>
#include <vector>

namespace drev::gpu {

// The sky round the eye: a dome of directions whose colour runs from the horizon's (the fog's, so that far
// ground melts into it) to the zenith's, and a disc with a soft halo for the sun or the moon. Both are drawn
// at the far plane after the opaque world, so that only pixels the world left bare pay for them. A clear night
// has stars: fixed small triangles high on the dome.
struct SkyMesh {
    std::vector<float> vertices;  // xyz: a direction on the dome; on the disc, a unit offset and a ring; a star's
                                  // direction, as long as 1 + its brightness
    std::vector<std::uint16_t> indices;
    std::uint32_t domeIndices = 0;  // the dome's first, the disc's after them
    std::uint32_t discIndices = 0;
    std::uint32_t starIndices = 0;  // after the disc's: small triangles, each a star
};
SkyMesh BuildSkyMesh();

// The sky's shaders, after the context's version line.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace drev::gpu
