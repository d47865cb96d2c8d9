#include <SDL.h>

#include <string>

#include "app/window/InputMap.h"
#include "app/window/PlayerSink.h"
#include "app/window/WindowInput.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Layout.h"
#include "game/gameplay/GameManager.h"
#include "kit/Scripting.h"
#include "scenes/Catalog.h"
#include "tests/window/WindowTest.h"

namespace drev::window {
namespace {

class WindowClickTest : public WindowTest {};

// "Mission complete" in a real window: in play the mouse is captured and looks round; once the success panel
// shows (game time still running) it is free, and a left click on Next, through SDL's own event queue and the
// window's reading of it, goes on to the next level.
TEST_P(WindowClickTest, TheSuccessPanelFreesTheMouseAndNextTakesTheClick) {
    std::string error;
    auto window = Open(1280, 720, error);
    ASSERT_TRUE(window) << error;
    // Through the selection screen, which chooses mode 1, as a player comes.
    auto game = Launch("LevelSelection", 3);
    Engine& engine = *game;
    PlayerSink player(engine);
    InputMapper mapper;
    // One frame of the window's loop: the screen, SDL's events, the mouse's mode, the game.
    const auto frame = [&] {
        window->FollowScreen(engine.world(), &mapper);
        ReadEvents(*window, engine, player, mapper);
        FollowLook(engine, player, mapper);
        mapper.BeginFrame(engine.input());
        engine.Frame(1.0 / 60);
    };
    frame();
    engine.RequestLoad("GamePlay");
    for (int i = 0; i < 5 && engine.activeScene() != "GamePlay"; ++i) frame();
    frame();
    auto close = GameObject::Find("btnCloseBriefing");
    ASSERT_TRUE(close);
    close->GetComponent<Button>()->Press();
    frame();
    EXPECT_TRUE(mapper.looking) << "in play the mouse looks round";
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);

    ASSERT_FALSE(kit::KillEnemies(-1, false));
    for (int i = 0; i < 10 && !GameObject::Find("pnLevelComplete"); ++i) frame();
    auto next = GameObject::Find("btnNext");
    ASSERT_TRUE(next) << "the success panel";
    frame();
    EXPECT_GT(engine.timeScale(), 0) << "game time runs on under the panel";
    EXPECT_FALSE(mapper.looking) << "the panel frees the mouse";
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);

    // The window's points are its drawn pixels here; SDL counts them from the top left.
    const Vec2 centre = ui::Placed(*next, engine.world().screen()).center();
    // The pointer comes to the button, then the left button goes down and up there, a frame each.
    const auto x = static_cast<Sint32>(centre.x), y = static_cast<Sint32>(720 - centre.y);
    SDL_WarpMouseInWindow(window->sdl(), x, y);
    for (int i = 0; i < 3; ++i) frame();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        frame();
    }
    EXPECT_EQ(engine.store().GetInt("level", 0), 4) << "Next moved the current level on";
    for (int i = 0; i < 120 && engine.activeScene() != "LoadingScene"; ++i) frame();
    EXPECT_EQ(engine.activeScene(), "LoadingScene");
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowClickTest, ::testing::Values(GlApi::Core, GlApi::Es), ContextName);

}  // namespace
}  // namespace drev::window
