/*
 * Feeds made-up SDL application events to ReportAppEvent and reads the outcome back from an
 * Engine: whether the event was taken, the background state, the quit request and the call to drop
 * what can be rebuilt. A second table checks the frame cap worked out from the option and the
 * display's refresh rate, which needs no engine. In both tests a row is one independent case.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/launch/CommandLine.h"
#include "app/window/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace drev::window {
namespace {

SDL_Event Event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(AppEvents, EachApplicationEventMovesTheLifeCycle) {
    struct Case {
        const char* what;
        Uint32 before;  // an event reported first (0: none)
        Uint32 type;
        bool reported, background, quit, dropped;
    };
    const Case cases[] = {
        {"about to leave", 0, SDL_APP_WILLENTERBACKGROUND, true, true, false, false},
        {"left", 0, SDL_APP_DIDENTERBACKGROUND, true, true, false, false},
        {"about to come back", SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND, true, false, false, false},
        {"back", SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND, true, false, false, false},
        {"short of memory", 0, SDL_APP_LOWMEMORY, true, false, false, true},
        {"the end", 0, SDL_APP_TERMINATING, true, false, true, false},
        {"a key is no application event", 0, SDL_KEYDOWN, false, false, false, false},
        {"nor is quitting the window", 0, SDL_QUIT, false, false, false, false},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        // A new engine for each row, so that a background state or a quit request left by one row
        // cannot decide the next.
        Engine engine(EngineOptions{});
        Lifecycle& life = engine.lifecycle();
        bool dropped = false;
        // Hooked up before the first event is reported, so that a drop caused by either event is
        // seen.
        life.dropRebuildable = [&] { dropped = true; };
        // The two rows that come back need this: a new engine is not in the background, so without
        // leaving first they would pass even if the event did nothing.
        if (c.before) ReportAppEvent(Event(c.before), life);
        EXPECT_EQ(ReportAppEvent(Event(c.type), life), c.reported) << c.what;
        EXPECT_EQ(life.inBackground(), c.background) << c.what;
        EXPECT_EQ(engine.quitRequested(), c.quit) << c.what;
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}

TEST(AppEvents, TheFrameCapFollowsTheDisplayUnlessOneIsGiven) {
    struct Case {
        int option, refresh, cap;
    };
    constexpr int kDisplay = launch::CommandLine::kFpsCapDisplay;
    const Case cases[] = {
        {kDisplay, 144, 144},  // the display's rate
        {kDisplay, 0, 60},     // unknown: 60
        {0, 144, 0},           // no cap asked for
        {30, 144, 30},         // the option wins
    };
    for (const Case& c : cases) EXPECT_EQ(FrameCap(c.option, c.refresh), c.cap) << c.option << " " << c.refresh;
}

}  // namespace
}  // namespace drev::window
