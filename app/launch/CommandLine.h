#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch/Options.h"
#include "engine/core/Screen.h"

namespace drev::launch {

// What the command line asks for. The window and --screenshot belong to the desktop front end; the rest to
// the headless driver.
enum class Mode { Window, Screenshot, Headless, ListButtons, Help, Version, CheckLayout };

// The one command line of both front ends.
struct CommandLine {
    Mode mode = Mode::Window;
    // Why the line cannot run (an unknown option, a bad value, an option of another mode); empty when it can.
    std::string error;

    // The run: what a headless run, a screenshot's scenario and the window share, and the driver's own.
    Options run;

    // The window's own. The frame cap follows the display's refresh rate unless --fps-cap names one.
    static constexpr int kFpsCapDisplay = -1;
    std::filesystem::path screenshot;  // --screenshot FILE
    int frames = 1;                    // frames drawn after the scenario
    int fpsCap = kFpsCapDisplay;       // 0: as fast as vsync allows
    bool vsync = true;
    std::optional<std::filesystem::path> font;  // none: the system's DejaVu Sans
    int width = 1280, height = 720;
    bool glEs = false;  // --gl es: an OpenGL ES 3.0 context, as on the phone, instead of 3.3 core
};

// `args` without the program's name. The first fault ends the reading; --help, -h and --version end it
// at once, whatever follows.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);
CommandLine ParseCommandLine(int argc, char** argv);

// "L,T,R,B" (whole pixels from 0, as --safe-area takes them and the Android activity reports them); none for
// anything else.
std::optional<Insets> InsetsFromText(std::string_view text);

// `drevmark --help`: every mode and every option with the modes it belongs to.
std::string Usage();
// `drevmark --version`.
std::string VersionLine();

}  // namespace drev::launch
