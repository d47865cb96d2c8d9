#include "app/window/Play.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "app/launch/Launch.h"
#include "app/window/WindowInput.h"
#include "game/shared/PlayerSettings.h"
#ifdef __ANDROID__
#include "engine/platform/JavaBridge.h"
#endif

namespace drev::window {

Play::Play(const Options& o, Window& window, SceneCatalog& catalog, const std::function<void(EngineOptions&)>& platform)
    : options_(o), window_(window) {
    EngineOptions eo;
    eo.scenes = &catalog;
    eo.storePath = o.store.empty() ? launch::DefaultStorePath() : std::filesystem::path(o.store);
    eo.seed = o.seed;
    if (platform) platform(eo);
    engine_ = std::make_unique<Engine>(std::move(eo));
    player_ = std::make_unique<PlayerSink>(*engine_);
    if (launch::RefusedForAnotherGame(*engine_, std::cerr)) {
        refused_ = true;
        return;
    }
    Engine& engine = *engine_;
    engine.world().screen().safeArea = o.safeArea;
    window.FollowScreen(engine.world(), &mapper_);
    engine.systems().draw = [this] { window_.Present(engine_->world(), {player_->held()}); };
    if (o.feedUrl) engine.systems().sceneLoaded = [this] { launch::UseFeedUrl(*engine_, *options_.feedUrl); };
    engine.Boot(o.scene.value_or(std::string()));
    // Low memory: the renderer lets go of the textures it can draw again when they are next met.
    engine.lifecycle().dropRebuildable = [this] { window_.renderer().DropRebuildable(); };
    last_ = SDL_GetPerformanceCounter();
}

Play::~Play() { SDL_SetRelativeMouseMode(SDL_FALSE); }

bool Play::Step() {
    if (refused_ || over()) return false;
    Engine& engine = *engine_;
    // The screen follows the window before its events are read: presses land where this frame draws.
    window_.FollowScreen(engine.world(), &mapper_);
#ifdef __ANDROID__
    // The platform's safe area (cut-out, system bars), kept current by the activity; --safe-area elsewhere.
    if (auto insets = launch::InsetsFromText(engine.javaBridge().GetStaticString(kJavaPlayerClass, "safeInsets")))
        engine.world().screen().safeArea = *insets;
#endif
    ReadEvents(window_, engine, *player_, mapper_);
    if (engine.lifecycle().inBackground()) {
        // Nothing drawn, nothing run; the frame after coming back starts on a fresh clock.
        last_ = SDL_GetPerformanceCounter();
        return !over();
    }
    FollowLook(engine, *player_, mapper_);
    const auto settings = game::PlayerSettings::Load();
    mapper_.sensitivity = static_cast<float>(settings.lookSensitivity) / 100.0f;
    mapper_.invertY = settings.invertY;
    sound_.SetVolumes(settings);
    mapper_.BeginFrame(engine.input());

    // Real frame times; a stall (a dragged window, a slow page) counts as a tenth of a second at most.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::clamp(static_cast<double>(now - last_) / frequency, 0.0, 0.1);
    last_ = now;
    engine.Frame(std::exchange(first_, false) ? 1.0 / 60 : dt);
    sound_.Update(engine.audio(), false);
    return !over();
}

}  // namespace drev::window
