#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "scenes/Catalog.h"

namespace drev::game::testing {

// An engine on the game's scenes plus scenes a test adds, a memory store and no log echo; runs of frames at
// a fixed step.
class LoadoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::AddGameScenes(catalog);
        scenes::RegisterGameTypes();
    }
    void TearDown() override { engine.reset(); }

    // A new run on a new memory store; `prefs` are written before the first scene is built.
    void Fresh() {
        engine.reset();
        Log::SetEcho(false);
        Log::Clear();
        EngineOptions o;
        o.scenes = &catalog;
        engine = std::make_unique<Engine>(std::move(o));
    }
    // Boots into `scene` and runs its first frame (every creation step done).
    void Boot(const std::string& scene) {
        engine->Boot(scene);
        Frame();
    }
    void Frame(double seconds = kFrame) { engine->Frame(seconds); }
    void Frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine->Frame(seconds);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    bool Logged(const std::string& line) const {
        auto& lines = Log::Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int CountLogged(const std::string& line) const {
        auto& lines = Log::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool SoundStarted(const std::string& clip) const {
        auto& started = engine->audio().started();
        return std::find(started.begin(), started.end(), clip) != started.end();
    }

    static constexpr double kFrame = 1.0 / 60;
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
};

}  // namespace drev::game::testing
