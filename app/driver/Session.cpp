#include "app/driver/Session.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace drev::driver {

Session::Session(const SceneCatalog& scenes, Options options) : scenes_(scenes), options_(std::move(options)) {}

Session::~Session() = default;

void Session::Launch() {
    EngineOptions o;
    o.scenes = &scenes_;
    o.storePath = options_.store;
    o.storeOpenPatience = options_.storeOpenPatience;
    o.seed = options_.seed;
    engine_ = std::make_unique<Engine>(std::move(o));
    engine_->world().screen() = options_.screen;
    engine_->systems().sceneLoaded = [this] {
        if (options_.feedUrl) UseFeedUrl(*engine_, *options_.feedUrl);
        for (auto& hook : sceneHooks_) hook(*engine_);
    };
    if (onLaunch_) onLaunch_(*engine_);
    engine_->Boot(options_.scene.value_or(std::string()));
    quit_ = false;
    keys_.clear();
    Frame();
}

void Session::Restart() {
    engine_.reset();  // shuts down: the store is flushed, static data let go
    Log::Clear();
    logCursor = 0;
    soundCursor = 0;
    javaCursor = 0;
    Launch();
}

bool Session::Frame() {
    // A process told it ends runs no further frame.
    if (quit_ || engine_->lifecycle().terminating()) return false;
    InputState& input = engine_->input();
    for (auto& k : keys_) input.QueueKeyDown(k);
    auto now = std::chrono::steady_clock::now();
    if (engine_->downloadsInFlight()) {
        // Outside operations run in real time: a frame step of the game is a frame step of the clock.
        auto due = lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(frameSeconds()));
#ifdef __EMSCRIPTEN__
        // A page cannot sleep: its downloads arrive between its tasks, and a scenario there runs within one.
        (void)due;
#else
        if (due > now) std::this_thread::sleep_until(due);
#endif
        now = std::chrono::steady_clock::now();
    }
    lastFrame_ = now;
    engine_->Frame(frameSeconds());
    // Held for one frame: up again at the next sample.
    for (auto& k : keys_) input.QueueKeyUp(k);
    keys_.clear();
    if (engine_->quitRequested()) quit_ = true;
    return true;
}

}  // namespace drev::driver
