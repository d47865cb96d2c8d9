#pragma once

// Steps for the headless driver's scenarios: each acts at once, between frames, through the kit's real
// paths, and returns the reason when it cannot (nullopt on success).

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace drev::kit {

// The player kills `count` alive enemies (-1: all), nearest first, all at once, each with one killing hit
// from the player (not an explosion). With `head` each hit lands on the enemy's head from within 10 units,
// which makes it a head shot unless that head registered one before; without, on a part that is not a head.
std::optional<std::string> KillEnemies(int count, bool head);
// Puts the player on the ground `distance` units from the nearest active object tagged `tag` (on the side
// where the player is), facing it.
std::optional<std::string> PlaceNear(const std::string& tag, float distance);
std::optional<std::string> SetPlayerHp(float hitPoints);
// Drops the player into the nearest water zone as from a jump: its trigger sees the player enter at the next
// physics step.
std::optional<std::string> FallIntoWater();
// Walks the player by `displacement` through its character controller, as one step on the ground would.
std::optional<std::string> MovePlayer(const Vec3& displacement);
// Turns the view (player yaw, camera pitch) to the nearest active object tagged `tag`.
std::optional<std::string> AimAt(const std::string& tag);
// Presses fire for one frame: the weapon in hand takes the press in the next frame's update.
std::optional<std::string> PressFire();

}  // namespace drev::kit
