#pragma once

#include <SDL.h>

#include "engine/loop/Lifecycle.h"

namespace drev::window {

// Hands SDL's application events (background, foreground, low memory, terminating) to the engine's life
// cycle. True when the event was one of them.
bool ReportAppEvent(const SDL_Event& e, Lifecycle& life);

// The frames a second the window draws at most: the --fps-cap given (0: no cap), else the display's
// refresh rate, else 60.
int FrameCap(int option, int displayRefreshRate);

// The refresh rate of the display the window is on; 0 where SDL does not know it.
int DisplayRefreshRate(SDL_Window* window);

}  // namespace drev::window
