#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace drev::gpu {

// The looks of an environment: sky and fog, light and its direction. Environments are root objects named
// "Env…"; the first shown one decides.
struct Atmosphere {
    Color sky{0.55f, 0.7f, 0.85f, 1};  // the backdrop where no dome is drawn
    Color fog{0.62f, 0.72f, 0.82f, 1};
    float fogStart = 40, fogEnd = 220;
    Vec3 lightDirection{-0.4f, -1, 0.3f};  // towards which the light shines
    Color light{1, 0.96f, 0.88f, 1};
    Color ambient{0.38f, 0.4f, 0.45f, 1};
    // An environment's sky: a dome from the fog's colour at the horizon to `zenith` overhead, and the sun
    // (or the moon) towards `sunDirection`, its disc `sunRadius` wide (radians; 0 for none behind cloud)
    // in a halo `haloRadius` wide that fades out from `haloStrength`.
    bool dome = false;
    Color zenith{0.36f, 0.52f, 0.78f, 1};
    Vec3 sunDirection{0.3f, 0.45f, 0.84f};
    Color sun{1, 0.97f, 0.88f, 1};
    float sunRadius = 0.035f, haloRadius = 0.22f, haloStrength = 0.45f;
    bool stars = false;  // a clear night's
};
Atmosphere AtmosphereFor(std::string_view environment);

}  // namespace drev::gpu
