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

struct Environment {
    const char* name;
    Color ground, props, accent;
    bool water;  // a harbour basin beside the play area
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
