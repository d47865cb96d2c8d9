#include "app/window/ScriptedWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "app/driver/Domains.h"
#include "app/driver/Driver.h"
#include "app/driver/Runner.h"
#include "app/driver/Script.h"
#include "app/driver/Session.h"
#include "app/window/Sound.h"
#include "engine/loop/Engine.h"
#include "game/shared/PlayerSettings.h"

namespace drev::window {

int Screenshot(const Options& o, Window& window) {
    SceneCatalog catalog;
    Prepare(catalog);
    driver::Vocabulary vocabulary;
    vocabulary.scenes = catalog.Names();
    driver::AddDomainSteps(vocabulary);
    if (o.scene && !catalog.Find(*o.scene)) {
        std::cerr << "drevmark: unknown scene '" << *o.scene << "'\n";
        return 2;
    }
    std::optional<driver::Script> script;
    if (o.script) {
        try {
            script = driver::LoadScript(*o.script, vocabulary);
        } catch (const driver::ScriptError& e) {
            std::cerr << *o.script << ":" << e.line << ": " << e.what() << "\n";
            return 2;
        }
    }
    driver::Options d;
    d.store = o.store.empty() ? driver::DefaultStorePath() : std::filesystem::path(o.store);
    d.seed = o.seed;
    d.scene = o.scene;
    d.feedUrl = o.feedUrl;
    d.script = o.script;  // files a scenario names sit beside it
    d.screen.safeArea = o.safeArea;
    window.screenSize(d.screen.width, d.screen.height);
    Sound sound;
    const Engine* heard = nullptr;  // the engine whose sounds the mixer follows
    driver::Session session(catalog, d);
    // The scenario runs at the driver's fixed steps; every frame is drawn in the window, and its sounds
    // are heard at the player's volumes, as in play.
    session.OnLaunch([&](Engine& engine) {
        engine.lifecycle().dropRebuildable = [&window] { window.renderer().DropRebuildable(); };
        window.FollowScreen(engine.world());
        engine.systems().draw = [&window, &engine, &sound, &heard] {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            window.Present(engine.world());
            sound.SetVolumes(game::PlayerSettings::Load());
            sound.Update(engine.audio(), std::exchange(heard, &engine) != &engine);
        };
    });
    session.Launch();
    if (driver::RefusedForAnotherGame(session.engine(), std::cerr)) return driver::kStoreInUseStatus;
    int status = script ? driver::RunScript(*script, session, std::cerr) : 0;
    // A test's hook, not an option: the frame as it stands is saved to this file, then the context is lost and
    // made again, as when the phone takes the app off the screen, before the frames after the scenario.
    if (const char* before = std::getenv("DREV_TEST_LOSE_CONTEXT")) {
        std::string error;
        if (!window.SaveScreenshot(before)) error = "cannot write the screenshot to '" + std::string(before) + "'";
        else window.RecreateContext(error);
        if (!error.empty()) {
            std::cerr << "drevmark: " << error << "\n";
            return 1;
        }
    }
    for (int i = 0; i < o.frames && session.Frame(); ++i) {
    }
    if (!window.SaveScreenshot(*o.screenshot)) {
        std::cerr << "drevmark: cannot write the screenshot to '" << *o.screenshot << "'\n";
        return status ? status : 1;
    }
    return status;
}

// Where no window can open: the headless game with the options it shares, playing itself unless scripted.
int PlayHeadless(launch::Options run) {
    if (!run.script) run.autoplay = true;
    return driver::RunHeadless(std::move(run));
}

}  // namespace drev::window
