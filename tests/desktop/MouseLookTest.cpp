/*
 * Checks when the mouse turns the view and when it is free to click on a panel. A driver script
 * brings the game to the state wanted, then a PlayerSink made on the running engine is asked
 * whether the mouse looks. The click test also sends SDL events through an InputMapper, running a
 * frame after each, and returns to the script to see where the game went.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/window/InputMap.h"
#include "app/window/PlayerSink.h"
#include "engine/ui/Layout.h"
#include "tests/driver/DriverSupport.h"

namespace drev::driver {
namespace {

class MouseLookTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override { Prepare(true); }

    // The screen's size is set before the script plays, so the script's taps already meet the
    // interface laid out at that size.
    void Arrange(const std::string& setup) {
        Launch("Testbed");
        session->engine().world().screen().width = kWidth;
        session->engine().world().screen().height = kHeight;
        auto [status, message] = Play(setup);
        ASSERT_EQ(status, 0) << message;
    }

    // The world's screen and the mapper share this size, so a window point is a screen pixel with
    // only y turned over.
    static constexpr int kWidth = 1280, kHeight = 720;
};

// The mouse looks round only in play; over any panel that takes presses it is the player's to click with,
// and it looks again once play resumes.
TEST_F(MouseLookTest, ThePanelsOfALevelFreeTheMouseAndPlayCapturesItAgain) {
    // Ends in a newline so that a case can append its own steps; played alone it stops with the
    // briefing still open.
    const std::string level = "pref level 3\nmode 1\nload GamePlay\n";
    struct Case {
        const char* what;
        std::string setup;
        bool looks;
    };
    // The success case also expects a timescale of 1, which shows that the panel itself frees the
    // mouse and not a stopped clock.
    const Case cases[] = {
        {"under the briefing", level, false},
        {"in play", level + "tap btnCloseBriefing", true},
        {"on the pause panel", level + "tap btnCloseBriefing\ntap btnPause", false},
        {"in play again after resuming", level + "tap btnCloseBriefing\ntap btnPause\ntap btnResume", true},
        {"on the success panel, game time still running",
         level + "tap btnCloseBriefing\nkit kill 3\nuntil object pnLevelComplete active within 1\nexpect timescale 1",
         false},
        {"on the failure panel", level + "tap btnCloseBriefing\nkit hp 0\nuntil object pnGameOver active within 1",
         false},
        {"on the menu", "pref PolicyAgreed 1\nload MainMenu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.setup);
        window::PlayerSink sink(session->engine());
        EXPECT_EQ(sink.MouseLooks(), c.looks);
    }
}

// "Mission complete": a click on Next, with the mouse as the window sets it, reaches the next level.
TEST_F(MouseLookTest, AClickOnNextOnTheSuccessPanelGoesOnToTheNextLevel) {
    Arrange("pref level 3\nmode 1\nload GamePlay\ntap btnCloseBriefing\nkit kill 3\n"
            "until object pnLevelComplete active within 1");
    auto next = session->engine().world().FindPath("Canvas/pnLevelComplete/btnNext");
    ASSERT_TRUE(next);
    // Measured from the bottom left, so the event below flips y: a centre at 200 is sent as 720 -
    // 200 = 520.
    const Vec2 c = ui::Placed(*next, session->engine().world().screen()).center();
    window::PlayerSink sink(session->engine());
    window::InputMapper mapper;
    mapper.windowWidth = mapper.screenWidth = kWidth;
    mapper.windowHeight = mapper.screenHeight = kHeight;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // Asked again before each event, because the frame run after the press may have changed
        // the answer.
        mapper.looking = sink.MouseLooks();
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(c.x);
        e.button.y = static_cast<Sint32>(static_cast<float>(kHeight) - c.y);
        mapper.Handle(e, session->engine().input(), sink);
        session->Frame();
    }
    // The next level is the same GamePlay scene, so the scene's name cannot tell the two apart;
    // curLevel 4 does.
    auto [status, message] = Play("expect pref level 4\nuntil scene GamePlay within 7\nexpect LevelManager.curLevel 4");
    EXPECT_EQ(status, 0) << message;
}

}  // namespace
}  // namespace drev::driver
