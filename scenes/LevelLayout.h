#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Where each level puts its cover and its enemies. Every level lays its own out from its mode and number, by a
// generator of its own (never the engine's shared one), so the same level is the same in every run and every
// build, while its neighbours play differently. Everything the missions use (GamePlayLevels.h) keeps its place.

namespace drev::scenes {

// An upright box standing on the ground: its centre (half its height up) and its size.
struct CoverPiece {
    Vec3 centre, size;
};

struct LevelLayout {
    std::vector<CoverPiece> cover;
    std::vector<Vec3> enemies;  // on the ground, one per enemy of the level's row
};

// A round spot of the ground that no cover touches: the player's start, what the missions and extras use and
// where the game's checks put the player.
struct ClearSpot {
    Vec3 at;
    float radius;
};
std::span<const ClearSpot> KeptClear();

// Everything nearer the start than this (in z) stays open: the pickups, the car, the follower.
constexpr float kOpenUntilZ = -26;
// The enemies stand between these, across the lanes.
constexpr float kEnemiesFromZ = 12, kEnemiesToZ = 30;

// A fixed run of numbers from a seed (splitmix32): the same on every compiler and machine.
class LevelRandom {
public:
    explicit LevelRandom(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next();
    // In [lo, hi), on a grid of quarter units so that the layouts read and compare exactly.
    float Between(float lo, float hi);

private:
    std::uint32_t state_;
};

// Level `level` (counted from 1) of `mode` with `enemies` enemies. Mode 1's first level, the tutorial, keeps
// its hand-made layout.
LevelLayout LayOutLevel(int mode, int level, int enemies);

// The level's cover as solid blocks `Cover/Cover1`… under `level`, in the look of mode 1's environment
// `environment` (another index: a plain stone look).
void BuildCover(Ref<GameObject> level, const LevelLayout& layout, int environment);

}  // namespace drev::scenes
