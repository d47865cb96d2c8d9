/*
 * Routes SDL's queued events between the engine's life cycle, the window and the input mapper, and
 * matches mouse capture to the state of play.
 */
#include "app/window/WindowInput.h"

#include <SDL.h>

#include <string>

#include "app/window/AppEvents.h"
#include "engine/core/Log.h"
#include "kit/Player.h"

namespace drev::window {

bool Playing(Engine& engine) {
    auto* p = static_cast<kit::Player*>(engine.world().FirstOfType(TypeOf<kit::Player>()));
    return p && p->isActiveAndEnabled() && p->alive() && engine.timeScale() > 0;
}

void ReadEvents(Window& window, Engine& engine, PlayerSink& player, InputMapper& mapper) {
    Lifecycle& life = engine.lifecycle();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_RENDER_DEVICE_RESET) {
            std::string error;
            if (!window.AdoptResetContext(error)) Log::Write("Nothing can be drawn after the resume: " + error);
            continue;
        }
        // The life cycle gets first refusal: an event ReportAppEvent returns true for never
        // reaches the mapper.
        if (!ReportAppEvent(e, life)) mapper.Handle(e, engine.input(), player);
    }
}

void FollowLook(Engine& engine, PlayerSink& player, InputMapper& mapper) {
    if (!Playing(engine)) player.lookReleased = false;
    const bool looking = player.MouseLooks();
    // mapper.looking remembers the mode last applied, so SDL is called only on a change, not on
    // every call.
    if (looking == mapper.looking) return;
    mapper.looking = looking;
    SDL_SetRelativeMouseMode(looking ? SDL_TRUE : SDL_FALSE);
}

}  // namespace drev::window
