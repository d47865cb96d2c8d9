#pragma once

#include <span>
#include <string>
#include <vector>

#include "scenes/GamePlayLevels.h"

namespace drev::scenes {

// Which controls the words name: the touch screen's buttons and pads by the labels they show, or the
// desktop's keys and mouse.
enum class ControlsInHand { Touch, Keys };

// One briefing per level of a mode, written from the level's mission kind, its enemies and, in mode 1, its
// environment, with the controls the mission turns on.
std::vector<std::string> Briefings(std::span<const LevelRow> levels, int mode, ControlsInHand controls);

// The nine messages of the first level's tutorial, in step order.
std::vector<std::string> TutorialMessages(ControlsInHand controls);

}  // namespace drev::scenes
