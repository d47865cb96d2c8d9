#pragma once

#include <span>
#include <string>
#include <vector>

#include "scenes/GamePlayLevels.h"

namespace drev::scenes {

// One briefing per level of a mode, written from the level's mission kind, its enemies and, in mode 1, its
// environment.
std::vector<std::string> Briefings(std::span<const LevelRow> levels, int mode);

// The nine messages of the first level's tutorial, in step order.
std::vector<std::string> TutorialMessages();

}  // namespace drev::scenes
