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

// The menus' quiet music, looping on `canvas` while its screen is shown; from one menu screen to the next it
// goes on where it was.
void MenuMusic(GameObject& canvas);

// A level's outcome heard as its panel opens: the win's sting on the success panel, the loss's on the failure
// panel. The panel is built hidden; showing it plays the sting.
void OutcomeSting(GameObject& panel, bool won);

}  // namespace drev::scenes
