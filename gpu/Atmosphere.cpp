#include "gpu/Atmosphere.h"

namespace drev::gpu {

Atmosphere AtmosphereFor(std::string_view environment) {
    Atmosphere a;
    if (environment == "EnvDesertTown") {
        // Warm: a pale sand haze under a washed-out blue, a large hot sun.
        a.sky = {0.86f, 0.76f, 0.58f, 1};
        a.fog = {0.88f, 0.8f, 0.64f, 1};
        a.light = {1, 0.93f, 0.8f, 1};
        a.dome = true;
        a.zenith = {0.42f, 0.6f, 0.86f, 1};
        a.sunDirection = {-0.3f, 0.42f, 0.86f};
        a.sun = {1, 0.95f, 0.8f, 1};
        a.sunRadius = 0.028f;
        a.haloRadius = 0.26f;
        a.haloStrength = 0.4f;
    } else if (environment == "EnvHarbour") {
        // Hazy blue over the sea.
        a.sky = {0.6f, 0.7f, 0.8f, 1};
        a.fog = {0.66f, 0.72f, 0.78f, 1};
        a.fogStart = 30;
        a.dome = true;
        a.zenith = {0.34f, 0.5f, 0.74f, 1};
        a.sunDirection = {0.55f, 0.35f, 0.76f};
        a.sun = {1, 0.98f, 0.92f, 1};
        a.haloStrength = 0.4f;
    } else if (environment == "EnvForest") {
        // Greenish-blue, the fog of the woods close in.
        a.sky = {0.55f, 0.66f, 0.58f, 1};
        a.fog = {0.5f, 0.6f, 0.52f, 1};
        a.fogStart = 20;
        a.fogEnd = 150;
        a.ambient = {0.32f, 0.38f, 0.32f, 1};
        a.dome = true;
        a.zenith = {0.3f, 0.5f, 0.56f, 1};
        a.sunDirection = {0.4f, 0.5f, 0.77f};
        a.sun = {0.98f, 1, 0.9f, 1};
        a.sunRadius = 0.03f;
        a.haloStrength = 0.3f;
    } else if (environment == "EnvSnowBase") {
        // Pale overcast: no disc, only a brighter patch where the sun is behind the cloud.
        a.sky = {0.88f, 0.9f, 0.95f, 1};
        a.fog = {0.9f, 0.92f, 0.96f, 1};
        a.fogStart = 15;
        a.fogEnd = 130;
        a.light = {0.95f, 0.97f, 1, 1};
        a.dome = true;
        a.zenith = {0.72f, 0.76f, 0.83f, 1};
        a.sunDirection = {-0.2f, 0.4f, 0.9f};
        a.sun = {1, 1, 1, 1};
        a.sunRadius = 0;
        a.haloRadius = 0.45f;
        a.haloStrength = 0.35f;
    } else if (environment == "EnvNightCity") {
        // A dark blue night with the moon up.
        a.sky = {0.04f, 0.05f, 0.12f, 1};
        a.fog = {0.06f, 0.07f, 0.14f, 1};
        a.light = {0.45f, 0.5f, 0.7f, 1};
        a.ambient = {0.2f, 0.2f, 0.28f, 1};
        a.lightDirection = {0.3f, -1, -0.5f};
        a.dome = true;
        a.zenith = {0.01f, 0.015f, 0.06f, 1};
        a.sunDirection = {0.35f, 0.36f, 0.86f};
        a.sun = {0.88f, 0.9f, 1, 1};
        a.sunRadius = 0.025f;
        a.haloRadius = 0.14f;
        a.haloStrength = 0.25f;
        a.stars = true;
    }
    return a;
}

}  // namespace drev::gpu
