#pragma once

namespace drev::kit {
class Player;
}

namespace drev::game {

// The game's steps at the very start of the kit player's update: the health bar, the crosshair by what the
// centre of the view rests on, and the death report.
void RunPlayerHudSteps(kit::Player& player);

// How far the crosshair's ray reaches, and its two looks.
constexpr float kCrosshairReach = 500;
constexpr float kCrosshairOnFlesh = 0.099f;
constexpr float kCrosshairElsewhere = 0.055f;

}  // namespace drev::game
