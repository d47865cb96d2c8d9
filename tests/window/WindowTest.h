#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"
#include "tests/support/Xvfb.h"

namespace drev::window {

// A window of the test's own process, on an Xvfb of the test's own with Mesa's software renderer, once on each
// kind of context the renderer serves (the desktop's core and the phone's ES).
class WindowTest : public ::testing::TestWithParam<GlApi> {
protected:
    void SetUp() override {
        std::string error;
        if (!xvfb_.Start(error)) GTEST_SKIP() << "no display: " << error;
        setenv("DISPLAY", xvfb_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        Log::SetEcho(false);
    }

    // A window drawing at `width` × `height` whatever its own size, without vsync; empty, with the reason in
    // `error`, when it cannot open.
    std::unique_ptr<Window> Open(int width, int height, std::string& error) const {
        WindowOptions wo;
        wo.vsync = false;
        wo.fixedWidth = width;
        wo.fixedHeight = height;
        wo.api = GetParam();
        return Window::Open(wo, error);
    }

    // The game's engine on its scenes, started in `scene` with `level` as the stored current level; the catalog
    // is the fixture's, so it outlives the engine.
    std::unique_ptr<Engine> Launch(const std::string& scene, int level) {
        if (catalog_.empty()) {
            scenes::AddGameScenes(catalog_);
            scenes::RegisterGameTypes();
        }
        EngineOptions o;
        o.scenes = &catalog_;
        auto engine = std::make_unique<Engine>(std::move(o));
        engine->store().SetInt("level", level);
        engine->Boot(scene);
        return engine;
    }

    drev::testing::Xvfb xvfb_;
    SceneCatalog catalog_;
};

inline std::string ContextName(const ::testing::TestParamInfo<GlApi>& info) {
    return info.param == GlApi::Core ? "core" : "es";
}

}  // namespace drev::window
