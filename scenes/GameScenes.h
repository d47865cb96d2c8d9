#pragma once

namespace drev::scenes {

// The builders of the game's scenes, one file each.
void BuildSplash();
void BuildMainMenu();
void BuildCarShop();
void BuildLevelSelection();
void BuildLoading();
void BuildAdTest();

}  // namespace drev::scenes
