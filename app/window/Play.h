#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "app/window/InputMap.h"
#include "app/window/PlayerSink.h"
#include "app/window/Shell.h"
#include "app/window/Sound.h"
#include "app/window/Window.h"
#include "engine/loop/Engine.h"

namespace drev::window {

// The game playing in a window: the engine on the player's store, the player's input and the sound, one frame
// at a time. The desktop and the phone step it in a loop of their own; the browser from its frame callback.
class Play {
public:
    // `platform` fills in the platform's services (the opener, the clipboard, the bridge) before the engine
    // starts; the catalog outlives the play.
    Play(const Options& options, Window& window, SceneCatalog& catalog,
         const std::function<void(EngineOptions&)>& platform);
    Play(const Play&) = delete;
    ~Play();

    // Another game holds the store: nothing may be played (the reason is on standard error).
    bool refused() const { return refused_; }
    // One frame: the events, the game and its sound, drawn. False once the game is over.
    bool Step();
    Engine& engine() { return *engine_; }
    bool over() const { return player_->closed || engine_->quitRequested(); }

private:
    const Options& options_;
    Window& window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PlayerSink> player_;
    InputMapper mapper_;
    Sound sound_;
    bool refused_ = false;
    bool first_ = true;
    Uint64 last_ = 0;
};

}  // namespace drev::window
