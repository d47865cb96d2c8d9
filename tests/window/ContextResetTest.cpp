#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/Phone.h"
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"
#include "tests/window/WindowTest.h"

namespace drev::window {
namespace {

class ContextResetTest : public WindowTest {};

// After a resume the phone may hand back a new context, made by SDL, with none of the game's GPU objects in
// it: the window takes it and the next frame is drawn as the last one was.
TEST_P(ContextResetTest, AFrameAfterTheResetContextIsTheFrameBeforeIt) {
    std::string error;
    auto window = Open(640, 360, error);
    ASSERT_TRUE(window) << error;
    int bits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits);
    EXPECT_GE(bits, kDepthBits);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_GetAttribute(channel, &bits);
        EXPECT_GE(bits, kColourBits);
    }

    auto game = Launch("GamePlay", 1);
    Engine& engine = *game;
    engine.Frame(1.0 / 60);
    window->Present(engine.world());
    const std::vector<std::uint8_t> before = window->target().ReadPixels();

    // What SDL does on the resume: a context of its own, current, the old one gone.
    SDL_GLContext old = SDL_GL_GetCurrentContext();
    ASSERT_TRUE(SDL_GL_CreateContext(window->sdl())) << SDL_GetError();
    SDL_GL_DeleteContext(old);
    ASSERT_TRUE(window->AdoptResetContext(error)) << error;
    window->Present(engine.world());
    const std::vector<std::uint8_t> after = window->target().ReadPixels();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the frame drawn in the new context differs";
}

INSTANTIATE_TEST_SUITE_P(Contexts, ContextResetTest, ::testing::Values(GlApi::Core, GlApi::Es), ContextName);

}  // namespace
}  // namespace drev::window
