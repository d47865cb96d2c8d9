#include "app/driver/Session.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "game/promo/PromoFeed.h"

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
        if (due > now) std::this_thread::sleep_until(due);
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

void UseFeedUrl(Engine& engine, const std::string& address) { game::PromoFeed::UseFeed(engine.world(), address); }

std::filesystem::path DefaultStorePath() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
    else base = fs::temp_directory_path();
    fs::path dir = base / "drevmark";
    std::error_code ec;
    fs::create_directories(dir, ec);  // a folder that cannot be made shows up as the store's own log line
    return dir / "store.db";
}

bool RefusedForAnotherGame(Engine& engine, std::ostream& err) {
    if (!engine.store().LockedByAnother()) return false;
    err << "drevmark: another Drevmark is already running on " << engine.store().Path().string() << "\n";
    return true;
}

}  // namespace drev::driver
