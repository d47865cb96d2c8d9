#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/launch/CommandLine.h"
#include "app/window/Window.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace drev::window {

// The window's view of the command line.
struct Options {
    std::optional<std::string> screenshot, script, log, scene, feedUrl;
    std::string store;
    std::optional<std::uint32_t> seed;
    int frames = 1;
    int fpsCap = launch::CommandLine::kFpsCapDisplay;  // 0: as fast as vsync allows
    bool quiet = false;
    Insets safeArea;  // --safe-area; on Android the platform's
    WindowOptions window;
};

// The window's view of a command line: its options, the phone's fixed ones applied.
Options FromCommandLine(const launch::CommandLine& line);

// The window's modes of the command line: the game in a window, or `--screenshot FILE` to save the last frame
// of a scenario played in the window. Returns the exit status.
int Main(const launch::CommandLine& line);

// Every scene of the game and the testbeds, with every type registered.
void Prepare(SceneCatalog& catalog);

}  // namespace drev::window
