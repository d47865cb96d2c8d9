#pragma once

// The soldiers' tuning by kind, in one table: each row is the kit's EnemyDef defaults with what that kind
// changes. The levels pick a row by kind; a test reads the same rows.

#include <array>
#include <string_view>

#include "kit/Defs.h"

namespace drev::kit {

enum class SoldierKind {
    Patrol,    // walks up to the player, holds at its range, ducks into cover when hit
    Pinned,    // for a player who cannot move: sees and fires across the whole play area from cover
    Tutorial,  // the first level's: waits until the player has been shown how to aim
};

struct SoldierRow {
    SoldierKind kind;
    std::string_view name;
    EnemyDef def;
};

inline EnemyDef PatrolDef() { return EnemyDef{}; }

inline EnemyDef PinnedDef() {
    EnemyDef d;
    d.sightRange = 110;  // the play area's length: the player is found wherever he stands
    d.attackRange = 110;
    d.farHitShare = 0.15f;
    d.holdDistance = d.attackRange;  // once it sees him it stays where it is, or finds cover near there
    d.alerted = true;                // one behind a wall or a house walks out until it sees him
    d.coverOnSight = true;
    d.farDistance = 200;  // few of them, walking little: their steps need no spreading over frames
    return d;
}

inline EnemyDef TutorialDef() {
    EnemyDef d;
    d.waiting = true;
    d.hitChance = 0.3f;  // a new player is still learning
    return d;
}

inline const std::array<SoldierRow, 3>& SoldierRows() {
    static const std::array<SoldierRow, 3> rows{{
        {SoldierKind::Patrol, "Patrol", PatrolDef()},
        {SoldierKind::Pinned, "Pinned", PinnedDef()},
        {SoldierKind::Tutorial, "Tutorial", TutorialDef()},
    }};
    return rows;
}

inline const EnemyDef& SoldierTuning(SoldierKind kind) {
    for (const auto& row : SoldierRows())
        if (row.kind == kind) return row.def;
    return SoldierRows()[0].def;
}

}  // namespace drev::kit
