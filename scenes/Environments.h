#pragma once

#include <cstddef>

#include "engine/core/GameObject.h"

namespace drev::scenes {

// One environment's world (ground and props round the play area every level shares; each level brings its cover), as a
// root object named "Env" + its name, active. `index` counts kEnvironments from 0 (an index past the end builds the
// first, and says so in the log). The level scene builds all five; a preview builds one on its own.
Ref<GameObject> BuildEnvironment(std::size_t index);

}  // namespace drev::scenes
