#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "scenes/Catalog.h"
#include "tests/window/WindowTest.h"

namespace drev::window {
namespace {

// The world pass's samples counted on a real context (Xvfb, Mesa's software renderer), for walls across the
// whole view of a camera at the origin looking down +z: every sample that passes the depth test counts, one
// that fails it does not, so the near-to-far order of opaque shapes shows as one sample a pixel.
class OverdrawTest : public WindowTest {};

struct Wall {
    float z;
    float alpha;
};

struct Case {
    const char* name;
    std::vector<Wall> walls;  // in the order they are made
    long long samplesPerPixel;
};

TEST_P(OverdrawTest, CountsTheSamplesThatPassTheDepthTest) {
    std::string error;
    auto window = Open(320, 180, error);
    ASSERT_TRUE(window) << error;
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    scenes::RegisterGameTypes();
    const std::vector<Case> cases{
        {"nothing but the camera", {}, 0},
        {"one opaque wall", {{5, 1}}, 1},
        {"a far opaque wall made before a near one", {{8, 1}, {5, 1}}, 1},
        {"a see-through pane before the wall", {{5, 1}, {3, 0.5f}}, 2},
        {"a see-through pane behind the wall", {{5, 1}, {8, 0.5f}}, 1},
        {"two see-through panes and nothing behind", {{3, 0.5f}, {4, 0.5f}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineOptions o;
        o.scenes = &catalog;
        Engine engine(std::move(o));
        auto camera = GameObject::Create("MainCamera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        for (const Wall& w : c.walls) {
            auto wall = GameObject::Create("Wall");
            wall->transform.SetPosition({0, 0, w.z});
            wall->transform.SetLocalScale({20, 20, 0.2f});  // wider than the view at any of the walls' depths
            wall->AddComponent<Shape>()->color = {0.5f, 0.5f, 0.5f, w.alpha};
        }
        engine.Frame(1.0 / 60);
        window->Present(engine.world());
        const Renderer::Stats drawn = window->renderer().stats();
        gpu::Overdraw overdraw;
        ASSERT_TRUE(window->renderer().CountOverdraw(engine.world(), 320, 180, overdraw));
        EXPECT_EQ(overdraw.pixels, 320 * 180);
        EXPECT_EQ(overdraw.samples, c.samplesPerPixel * overdraw.pixels);
        EXPECT_EQ(window->renderer().stats().drawCalls, drawn.drawCalls) << "the frame's counts stay the frame's";
        EXPECT_EQ(window->renderer().stats().shapes, drawn.shapes);
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, OverdrawTest, ::testing::Values(GlApi::Core, GlApi::Es), ContextName);

}  // namespace
}  // namespace drev::window
