#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"

namespace drev::testing {

// An engine on the game's scenes (plus any a test adds to `catalog`), a memory store unless told otherwise,
// no log echo, and runs of frames at 60 a second.
class GameScenesFixture {
public:
    static constexpr double kFrame = 1.0 / 60;

    GameScenesFixture() {
        scenes::AddGameScenes(catalog);
        scenes::RegisterGameTypes();
    }
    virtual ~GameScenesFixture() = default;

    // A new run: a new engine (the store of `options`, a memory one by default).
    void Fresh(EngineOptions options = {}) {
        engine.reset();
        Log::SetEcho(false);
        Log::Clear();
        options.scenes = &catalog;
        engine = std::make_unique<Engine>(std::move(options));
    }
    // Boots straight into `scene` and runs its first frame (every creation step done).
    void Boot(const std::string& scene) {
        engine->Boot(scene);
        Frame();
    }
    // Loads `scene` as the game would and runs its first frame.
    void Load(const std::string& scene) {
        engine->RequestLoad(scene);
        Frame();
        Frame();
    }
    void Frame(double seconds = kFrame) { engine->Frame(seconds); }
    void Frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine->Frame(seconds);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
};

}  // namespace drev::testing
