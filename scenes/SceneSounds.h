#pragma once

#include <cstddef>

#include "engine/core/GameObject.h"

// The sounds that scene content carries on its objects, kept beside each other so that one place names the
// clips of the world.

namespace drev::scenes {

// A blast's bang, heard from where it goes off, each time a copy of `blast` appears.
void BlastSound(GameObject& blast);

// Environment `index`'s surroundings: its ambient loop on `root` (it plays while the environment is shown and
// stops when it is hidden or the scene goes), and the footsteps of its `ground`.
void EnvironmentSounds(GameObject& root, GameObject& ground, std::size_t index);

}  // namespace drev::scenes
