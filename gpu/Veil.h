#pragma once

#include <cstddef>

namespace drev::gpu {

// x → x·m + k per colour channel: what a veil (a plain image over the whole target, like the dimmer behind a
// briefing) does to the colours it covers. The interface folds its veils into the colours of what lies under
// them instead of blending them over every pixel; the world takes the veil over everything as a uniform.
struct Veil {
    float m = 1;
    float k[3] = {0, 0, 0};
    std::size_t at = 0;  // the interface's draws before it are under it
};

}  // namespace drev::gpu
