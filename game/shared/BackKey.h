#pragma once

#include "engine/input/Input.h"

namespace drev::game {

// A phone's back key, by the engine's key name.
inline constexpr const char* kBackKey = "back";

// Escape on a keyboard and the back key on a phone mean the same on every screen.
inline bool BackKeyDown() { return Input::GetKeyDown("escape") || Input::GetKeyDown(kBackKey); }

}  // namespace drev::game
