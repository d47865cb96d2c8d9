#pragma once

namespace drev::scenes {

// The builders of the game's scenes, one file each.
void BuildSplash();
void BuildMainMenu();
void BuildLevelSelection();
void BuildLoading();

}  // namespace drev::scenes
