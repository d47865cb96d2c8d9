#pragma once

#include <functional>

#include "app/driver/Session.h"
#include "app/launch/CommandLine.h"

namespace drev::driver {

using launch::CommandLine;
using launch::InsetsFromText;
using launch::Mode;
using launch::ParseCommandLine;
using launch::Usage;
using launch::VersionLine;

// The desktop front end: plays the window's modes (the window, --screenshot) of a good command line.
using WindowFrontEnd = std::function<int(const CommandLine&)>;

// `drevmark ...`: reads the command line; answers --help, --version and --list-buttons, plays --headless
// runs, and hands the window's modes to `window`. Returns the exit status.
int Main(int argc, char** argv, const WindowFrontEnd& window);

// A run without a window: the scenario, the autoplay bot, or the game until it quits.
int RunHeadless(Options options);

}  // namespace drev::driver
