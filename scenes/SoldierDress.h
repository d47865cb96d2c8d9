#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"

namespace drev::scenes {

// What the level's soldiers wear in each environment, in the order of kEnvironments: a uniform that stands
// out against that environment's ground and sky (at least 3:1 in relative luminance), and a vest over it.
struct Dress {
    Color uniform, vest;
    bool vestGlows = false;  // reflective strips: the vest shows its colour whatever the light
};
extern const std::array<Dress, 5> kDresses;

// Gives the soldier template `soldier` (built by kit::BuildEnemy) the dress of whichever of `environments`
// (one for each of kEnvironments, in order) is shown when a copy of it arrives.
void DressForEnvironments(GameObject& soldier, const std::vector<Ref<GameObject>>& environments);

}  // namespace drev::scenes
