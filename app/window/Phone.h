#pragma once

#include <SDL.h>

#include <array>

namespace drev::window {

// What the shell asks of SDL on a phone before its window opens: landscape only, whichever way up, also
// while the game runs (a resizable window without the hint would turn to portrait); the Back key reaches the
// game (which pauses a level and goes back in menus) instead of closing the activity.
struct Hint {
    const char* name;
    const char* value;
};
inline constexpr std::array<Hint, 2> kPhoneHints{{
    {SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight"},
    {SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1"},
}};

// The window's flags: on a phone full screen (SDL makes it immersive there, the system bars hidden until the
// player swipes), on a desktop a resizable window.
Uint32 WindowFlags(bool phone);

// Bits per colour channel (red, green, blue) and of the depth buffer every context is asked for.
inline constexpr int kColourBits = 8, kDepthBits = 24;

}  // namespace drev::window
