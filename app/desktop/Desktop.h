#pragma once

namespace drev::desktop {

// `drevmark` without --headless: the game in a window, or `--screenshot FILE` to save the last frame of a
// scenario played in the window. Returns the exit status.
int Main(int argc, char** argv);

}  // namespace drev::desktop
