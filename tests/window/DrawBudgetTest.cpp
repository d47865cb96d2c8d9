#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Shape.h"
#include "gpu/Materials.h"
#include "kit/Rigs.h"
#include "scenes/Catalog.h"
#include "tests/window/WindowTest.h"

namespace drev::window {
namespace {

// What a frame of a level in play costs the renderer, counted by its own stats in a real window (Xvfb, Mesa's
// software renderer): the level of the draw benchmark, 50 enemies in view, within the phone's budget.
class DrawBudgetTest : public WindowTest {};

TEST_P(DrawBudgetTest, ALevelInPlayWithFiftyEnemiesKeepsToTheDrawBudget) {
    std::string error;
    auto window = Open(1280, 720, error);
    ASSERT_TRUE(window) << error;
    auto game = Launch("GamePlay", 1);
    Engine& engine = *game;
    engine.Frame(1.0 / 60);
    auto player = GameObject::FindWithTag("Player");
    ASSERT_TRUE(player);
    const Vec3 centre = player->transform.position();
    for (int i = 0; i < 50; ++i)
        kit::CreateEnemy("Extra",
                         centre + Vec3{static_cast<float>(i % 10) * 2.5f - 11.25f, 0,
                                       12.0f + 3.0f * static_cast<float>(i / 10)},
                         180);
    auto close = GameObject::Find("btnCloseBriefing");
    ASSERT_TRUE(close);
    close->GetComponent<Button>()->Press();
    // As the level is built, and with every shape wearing a material, all of them in turn: the most the
    // materials can add.
    for (bool dressed : {false, true}) {
        SCOPED_TRACE(dressed ? "every shape wearing a material" : "as built");
        if (dressed) {
            std::vector<Component*> shapes;
            engine.world().AllOfType(TypeOf<Shape>(), shapes);
            for (std::size_t i = 0; i < shapes.size(); ++i)
                static_cast<Shape*>(shapes[i])->material = gpu::MaterialAt(i % gpu::MaterialCount()).name;
        }
        for (int i = 0; i < 5; ++i) {
            engine.Frame(1.0 / 60);
            window->Present(engine.world());
        }
        const Renderer::Stats& stats = window->renderer().stats();
        EXPECT_GE(stats.shapes, 50 * 3) << "the enemies are drawn";
        EXPECT_LE(stats.drawCalls, 150);
        EXPECT_LE(stats.triangles, 150'000);
        EXPECT_LE(stats.textureBytes, 48LL << 20);
        std::cout << (dressed ? "dressed" : "as built") << ": draw calls " << stats.drawCalls << ", triangles "
                  << stats.triangles << ", texture bytes " << stats.textureBytes << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, DrawBudgetTest, ::testing::Values(GlApi::Core, GlApi::Es), ContextName);

}  // namespace
}  // namespace drev::window
