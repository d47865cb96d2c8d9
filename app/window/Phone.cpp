/*
 * Builds the flags Window::Open passes to SDL_CreateWindow.
 */
#include "app/window/Phone.h"

namespace drev::window {

Uint32 WindowFlags(bool phone) {
    // High DPI can make the drawable larger than the window's own size.
    const Uint32 always = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    return always | (phone ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE);
}

}  // namespace drev::window
