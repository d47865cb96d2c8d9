#pragma once

#include "app/driver/CommandLine.h"

namespace drev::window {

// The window's modes of the command line: the game in a window, or `--screenshot FILE` to save the last frame
// of a scenario played in the window. Returns the exit status.
int Main(const driver::CommandLine& line);

}  // namespace drev::window
