#pragma once

#include "app/launch/Options.h"
#include "app/window/Shell.h"
#include "app/window/Window.h"

// What the window does with the headless driver: a scenario played in the window for a screenshot, and the
// headless game where no window can open. The desktop's alone: the phone has no command line to ask for
// either, so neither the driver nor its test servers are in the phone's library.
namespace drev::window {

// `--screenshot FILE [--script FILE]`: the scenario at the driver's fixed steps, every frame drawn in the
// window, the last one saved.
int Screenshot(const Options& o, Window& window);

// Where no window can open: the headless game with the options it shares, playing itself unless scripted.
int PlayHeadless(launch::Options run);

}  // namespace drev::window
