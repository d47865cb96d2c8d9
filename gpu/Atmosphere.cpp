#include "gpu/Atmosphere.h"

#include <array>

namespace drev::gpu {

namespace {

// An environment's air: what it changes from the defaults, by the name of its root object.
struct AirRow {
    std::string_view environment;
    Atmosphere atmosphere;
};

constexpr std::array<AirRow, 5> kAir{{
    // Warm: a pale sand haze under a washed-out blue, a large hot sun.
    {"EnvDesertTown",
     {.sky = {0.86f, 0.76f, 0.58f, 1},
      .fog = {0.88f, 0.8f, 0.64f, 1},
      .light = {1, 0.93f, 0.8f, 1},
      .dome = true,
      .zenith = {0.42f, 0.6f, 0.86f, 1},
      .sunDirection = {-0.3f, 0.42f, 0.86f},
      .sun = {1, 0.95f, 0.8f, 1},
      .sunRadius = 0.028f,
      .haloRadius = 0.26f,
      .haloStrength = 0.4f}},
    // Hazy blue over the sea.
    {"EnvHarbour",
     {.sky = {0.6f, 0.7f, 0.8f, 1},
      .fog = {0.66f, 0.72f, 0.78f, 1},
      .fogStart = 30,
      .dome = true,
      .zenith = {0.34f, 0.5f, 0.74f, 1},
      .sunDirection = {0.55f, 0.35f, 0.76f},
      .sun = {1, 0.98f, 0.92f, 1},
      .haloStrength = 0.4f}},
    // Greenish-blue, the fog of the woods close in.
    {"EnvForest",
     {.sky = {0.55f, 0.66f, 0.58f, 1},
      .fog = {0.5f, 0.6f, 0.52f, 1},
      .fogStart = 20,
      .fogEnd = 150,
      .ambient = {0.32f, 0.38f, 0.32f, 1},
      .dome = true,
      .zenith = {0.3f, 0.5f, 0.56f, 1},
      .sunDirection = {0.4f, 0.5f, 0.77f},
      .sun = {0.98f, 1, 0.9f, 1},
      .sunRadius = 0.03f,
      .haloStrength = 0.3f}},
    // Pale overcast: no disc, only a brighter patch where the sun is behind the cloud.
    {"EnvSnowBase",
     {.sky = {0.88f, 0.9f, 0.95f, 1},
      .fog = {0.9f, 0.92f, 0.96f, 1},
      .fogStart = 15,
      .fogEnd = 130,
      .light = {0.95f, 0.97f, 1, 1},
      .dome = true,
      .zenith = {0.72f, 0.76f, 0.83f, 1},
      .sunDirection = {-0.2f, 0.4f, 0.9f},
      .sun = {1, 1, 1, 1},
      .sunRadius = 0,
      .haloRadius = 0.45f,
      .haloStrength = 0.35f}},
    // A dark blue night with the moon up.
    {"EnvNightCity",
     {.sky = {0.04f, 0.05f, 0.12f, 1},
      .fog = {0.06f, 0.07f, 0.14f, 1},
      .lightDirection = {0.3f, -1, -0.5f},
      .light = {0.45f, 0.5f, 0.7f, 1},
      .ambient = {0.2f, 0.2f, 0.28f, 1},
      .dome = true,
      .zenith = {0.01f, 0.015f, 0.06f, 1},
      .sunDirection = {0.35f, 0.36f, 0.86f},
      .sun = {0.88f, 0.9f, 1, 1},
      .sunRadius = 0.025f,
      .haloRadius = 0.14f,
      .haloStrength = 0.25f,
      .stars = true}},
}};

}  // namespace

Atmosphere AtmosphereFor(std::string_view environment) {
    for (const AirRow& row : kAir)
        if (row.environment == environment) return row.atmosphere;
    return {};
}

}  // namespace drev::gpu
