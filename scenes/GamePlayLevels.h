#pragma once

#include <array>
#include <span>

#include "engine/core/Math.h"
#include "game/gameplay/MissionAI.h"

// The level content of the gameplay scene, as data a designer edits without touching component code.

namespace drev::scenes {

struct LevelRow {
    game::Mission mission;
    int enemies;  // created by the level's spawner; also its enterTotalEnimes
};

// Where the player starts and the objective stands in every level: the play area is the same in all five
// environments.
constexpr Vec3 kPlayerStart{0, 0, -40};
constexpr Vec3 kObjective{0, 1.5f, 30};
// Where the rest of what the missions use stands, in every level that has it.
constexpr Vec3 kBombPickup{3, 0, -35};
constexpr Vec3 kBombSite{12, 0, 22};
constexpr Vec3 kCar{-8, 0.75f, -32};
// The extras some levels hold, a few steps from where the player starts.
constexpr Vec3 kGunPickup{4, 0.6f, -34};
constexpr Vec3 kHealthPickup{-4, 0.6f, -34};
constexpr Vec3 kFollower{8, 0, -30};
constexpr Vec3 kGate{-15, 1.5f, -20};
constexpr float kGateWidth = 6;

// The lanes of the play area, where the levels put their player, enemies, objectives, extras and cover
// (scenes/LevelLayout.h): no prop of an environment stands in them, so every level's ground is open wherever
// it plays.
constexpr float kLaneHalfWidth = 24;             // |x| below this
constexpr float kLaneNear = -52, kLaneFar = 38;  // z between these

struct Environment {
    const char* name;
    Color ground, props, accent;  // the ground, the main props (houses, containers…), the cover blocks
    Color sky;                    // the sky's colour above the horizon, as the window draws it
    bool water;                   // a harbour basin beside the play area
};

// What some levels hold besides their mission: a gun pickup (gun number, 0 for none), a health pickup, a
// friendly character that walks up to the player, a sliding gate.
struct LevelExtra {
    int mode;   // 1, 2, 3
    int level;  // counted from 1 within the mode
    int gunPickup;
    bool healthPickup;
    bool follower;
    bool gate;
};

std::span<const LevelExtra> LevelExtras();

// The five environments of mode 1, for levels 1–20, 21–40, 41–60, 61–80 and 81–100.
extern const std::array<Environment, 5> kEnvironments;

std::span<const LevelRow> Mode1Levels();  // 100
std::span<const LevelRow> Mode2Levels();  // 20
std::span<const LevelRow> Mode3Levels();  // 20

}  // namespace drev::scenes
