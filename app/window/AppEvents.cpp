#include "app/window/AppEvents.h"

namespace drev::window {

bool ReportAppEvent(const SDL_Event& e, Lifecycle& life) {
    switch (e.type) {
        // SDL sends both of each pair; the life cycle takes the first and lets the second change nothing.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: life.EnterBackground(); return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: life.EnterForeground(); return true;
        case SDL_APP_LOWMEMORY: life.LowMemory(); return true;
        case SDL_APP_TERMINATING: life.Terminating(); return true;
        default: return false;
    }
}

int FrameCap(int option, int displayRefreshRate) {
    if (option >= 0) return option;
    return displayRefreshRate > 0 ? displayRefreshRate : 60;
}

int DisplayRefreshRate(SDL_Window* window) {
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace drev::window
