/*
 * Turns the command line into options, opens a window, and then plays live, saves a picture of a
 * scenario, or falls back to the headless game when no window opens. Live play is one loop: SDL
 * events pass through the mapper to the engine's input and the player sink, the engine advances by
 * measured time and draws through a hook, and the mixer follows. The picture mode leaves the
 * stepping to a driver session and draws through a similar hook. The window is opened before any
 * engine exists and outlives it, since the hooks hold references to it.
 */
#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/desktop/InputMap.h"
#include "app/desktop/PlayerSink.h"
#include "app/desktop/Sound.h"
#include "app/desktop/Window.h"
#include "app/driver/Domains.h"
#include "app/driver/Driver.h"
#include "app/driver/Runner.h"
#include "app/driver/Script.h"
#include "app/driver/Session.h"
#include "engine/core/Log.h"
#include "game/menus/Settings.h"
#include "kit/Player.h"
#include "scenes/Catalog.h"

namespace drev::desktop {

namespace {

constexpr const char* kUsage =
    "usage: drevmark [--store FILE] [--seed N] [--scene NAME] [--log FILE] [--quiet] [--fps-cap N] [--no-vsync]\n"
    "                [--font FILE] [--size WxH]\n"
    "       drevmark --screenshot FILE [--frames N] [--script FILE] [same options]\n"
    "       drevmark --headless ... (see docs/scenarios.md)\n";

// An empty optional means the option was not given; an empty `store` means the driver's default
// path.
struct Options {
    std::optional<std::string> screenshot, script, log, scene;
    std::string store;
    std::optional<std::uint32_t> seed;
    int frames = 1;
    int fpsCap = 0;  // 0: as fast as vsync allows
    bool vsync = true, quiet = false;
    WindowOptions window;
};

// Thrown while parsing and caught in Main, which prints the reason with the usage text and returns
// 2.
struct BadCommandLine {
    std::string reason;
};

long Number(std::string_view option, std::string_view text, long min) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text: "12x" stops at the x and is refused, as are an empty
    // text, a value too large for a long and one below `min`.
    if (ec != std::errc() || end != text.data() + text.size() || v < min)
        throw BadCommandLine{std::string(option) + " takes a whole number from " + std::to_string(min) + ", not '" +
                             std::string(text) + "'"};
    return v;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves `i` on to the value, so the loop does not read it as an option. The next word is
        // taken whatever it looks like: "--scene --quiet" names a scene "--quiet". `a` still views
        // the option itself, which keeps error messages right.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw BadCommandLine{std::string(a) + " needs a value"};
            return argv[++i];
        };
        if (a == "--screenshot") o.screenshot = value();
        else if (a == "--script") o.script = value();
        else if (a == "--frames") o.frames = static_cast<int>(Number(a, value(), 0));
        else if (a == "--store") o.store = value();
        else if (a == "--seed") o.seed = static_cast<std::uint32_t>(Number(a, value(), 0));
        else if (a == "--scene") o.scene = value();
        else if (a == "--log") o.log = value();
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--fps-cap") o.fpsCap = static_cast<int>(Number(a, value(), 0));
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--font") o.window.fontPath = value();
        else if (a == "--size") {
            std::string v = value();
            auto x = v.find('x');
            if (x == std::string::npos) throw BadCommandLine{"--size takes WIDTHxHEIGHT, not '" + v + "'"};
            // For "1280x720" the x is at 4, giving "1280" and "720". Only the first x splits, so
            // "1280x720x2" leaves "720x2" for the height, which Number refuses. Each side must be
            // at least 64.
            o.window.width = static_cast<int>(Number(a, std::string_view(v).substr(0, x), 64));
            o.window.height = static_cast<int>(Number(a, std::string_view(v).substr(x + 1), 64));
        } else {
            throw BadCommandLine{"unknown option '" + std::string(a) + "'"};
        }
    }
    o.window.vsync = o.vsync;
    return o;
}

// SDL's clipboard behind the platform's clipboard service.
class SdlClipboard final : public Clipboard {
public:
    std::string GetText() const override {
        // SDL hands over a buffer that the caller has to release with SDL_free, so the text is
        // copied out first; null becomes an empty string.
        char* text = SDL_GetClipboardText();
        std::string s = text ? text : "";
        SDL_free(text);
        return s;
    }
    void SetText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) Log::Write(std::string("Clipboard: ") + SDL_GetError());
    }
};

// Play: a live player in the scene and game time running.
bool Playing(Engine& engine) {
    auto* p = static_cast<kit::Player*>(engine.world().FirstOfType(TypeOf<kit::Player>()));
    return p && p->isActiveAndEnabled() && p->alive() && engine.timeScale() > 0;
}

// Both window modes call this before looking up a scene by name, as the lookup needs a filled
// catalogue.
void Prepare(SceneCatalog& catalog) {
    scenes::AddGameScenes(catalog);
    scenes::AddTestbedScenes(catalog);
    RegisterEngineTypes();
    scenes::RegisterGameTypes();
}

int PlayInWindow(const Options& o, Window& window) {
    SceneCatalog catalog;
    Prepare(catalog);
    // Checked before the engine is made, so a mistyped scene name ends the run before the store is
    // involved.
    if (o.scene && !catalog.Find(*o.scene)) {
        std::cerr << "drevmark: unknown scene '" << *o.scene << "'\n";
        return 2;
    }
    EngineOptions eo;
    // The engine gets a pointer, so the catalogue is declared ahead of it and destroyed after it.
    eo.scenes = &catalog;
    eo.storePath = o.store.empty() ? driver::DefaultStorePath() : std::filesystem::path(o.store);
    eo.seed = o.seed;
    eo.urlOpener = std::make_unique<DesktopUrlOpener>();
    eo.clipboard = std::make_unique<SdlClipboard>();
    Engine engine(std::move(eo));
    // Has to be settled before Boot starts a game on that store.
    if (driver::RefusedForAnotherGame(engine, std::cerr)) return driver::kStoreInUseStatus;
    PlayerSink player(engine);
    InputMapper mapper;
    Sound sound;
    window.windowSize(mapper.windowWidth, mapper.windowHeight);
    engine.systems().draw = [&] { window.Present(engine.world(), {player.presses.held()}); };
    engine.Boot(o.scene.value_or(std::string()));

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    while (!player.closed && !engine.quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper.Handle(e, engine.input(), player);

        const bool playing = Playing(engine);
        if (!playing) player.lookReleased = false;  // each stretch of play starts looking
        const bool looking = playing && player.focused && !player.lookReleased;
        // SDL is told only when the state changes. The mouse is captured while play runs, the
        // window has focus and the player has not released the look; a pause or a lost focus gives
        // the cursor back.
        if (looking != mapper.looking) {
            mapper.looking = looking;
            SDL_SetRelativeMouseMode(looking ? SDL_TRUE : SDL_FALSE);
        }
        // Read again each frame, so a change made in the settings takes effect at once. A stored
        // sensitivity of 150 becomes a factor of 1.5.
        const auto settings = game::PlayerSettings::Load();
        mapper.sensitivity = static_cast<float>(settings.lookSensitivity) / 100.0f;
        mapper.invertY = settings.invertY;
        sound.SetVolumes(settings);
        // Follows the events and the settings, so the mapper works with this frame's values before
        // engine.Frame runs.
        mapper.BeginFrame(engine.input());

        // Real frame times; a stall (a dragged window) counts as a tenth of a second at most.
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::clamp(static_cast<double>(now - last) / frequency, 0.0, 0.1);
        last = now;
        // The first frame has no earlier one to measure from, only the loop's start, so it takes a
        // nominal sixtieth of a second.
        engine.Frame(first ? 1.0 / 60 : dt);
        first = false;
        sound.Update(engine.audio(), false);

        if (o.fpsCap > 0) {
            // `last` was taken just before the engine's step, so this covers the step and the
            // sound. With a cap of 50 a frame has 20 ms: after 12.5 ms spent, 7.5 remain and
            // SDL_Delay gets 7, the fraction being cut off.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            double wait = 1.0 / o.fpsCap - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    // The loop can end while the mouse is still captured, for instance when the window is closed
    // during play.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    return 0;
}

int Screenshot(const Options& o, Window& window) {
    SceneCatalog catalog;
    Prepare(catalog);
    // Filled with the scene names and domain steps before LoadScript is given it. The script is
    // read before the session launches, so a faulty one is reported by file and line without
    // starting a game.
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
    d.headless = false;
    d.store = o.store.empty() ? driver::DefaultStorePath() : std::filesystem::path(o.store);
    d.seed = o.seed;
    d.scene = o.scene;
    d.script = o.script;  // files a scenario names sit beside it
    Sound sound;
    const Engine* heard = nullptr;  // the engine whose sounds the mixer follows
    driver::Session session(catalog, d);
    // The scenario runs at the driver's fixed steps; every frame is drawn in the window, and its sounds
    // are heard at the player's volumes, as in play.
    session.OnLaunch([&](Engine& engine) {
        engine.systems().draw = [&window, &engine, &sound, &heard] {
            // Pumping keeps the window responsive to the system; the events are then discarded, so
            // real keys and mouse moves do not disturb the scenario.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            window.Present(engine.world());
            sound.SetVolumes(game::PlayerSettings::Load());
            // The flag is true on the first draw of a different engine and false after that: null
            // to A gives true, A to A false, A to B true.
            sound.Update(engine.audio(), std::exchange(heard, &engine) != &engine);
        };
    });
    session.Launch();
    if (driver::RefusedForAnotherGame(session.engine(), std::cerr)) return driver::kStoreInUseStatus;
    int status = script ? driver::RunScript(*script, session, std::cerr) : 0;
    // These frames follow the script, even a failed one, and stop early when the session ends. The
    // default of one draws something to save when there is no script.
    for (int i = 0; i < o.frames && session.Frame(); ++i) {
    }
    if (!window.SaveScreenshot(*o.screenshot)) {
        std::cerr << "drevmark: cannot write the screenshot to '" << *o.screenshot << "'\n";
        // A failed script's status takes precedence over the failed write.
        return status ? status : 1;
    }
    return status;
}

// Where no window can open: the headless game with the options it shares, playing itself unless scripted.
int Headless(const Options& o) {
    // The first entry fills the program name's place in argv. Options that concern only the
    // window, such as size, font and vsync, are not passed on.
    std::vector<std::string> args{"drevmark", "--headless"};
    if (!o.store.empty()) args.insert(args.end(), {"--store", o.store});
    if (o.seed) args.insert(args.end(), {"--seed", std::to_string(*o.seed)});
    if (o.scene) args.insert(args.end(), {"--scene", *o.scene});
    if (o.log) args.insert(args.end(), {"--log", *o.log});
    if (o.quiet) args.emplace_back("--quiet");
    if (o.script) args.insert(args.end(), {"--script", *o.script});
    else args.emplace_back("--autoplay");
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so `args` must not change from here until
    // driver::Main returns.
    for (auto& a : args) argv.push_back(a.data());
    return driver::Main(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

int Main(int argc, char** argv) {
    Options o;
    try {
        o = Parse(argc, argv);
    } catch (const BadCommandLine& e) {
        std::cerr << "drevmark: " << e.reason << "\n" << kUsage;
        return 2;
    }
    if (o.screenshot) {
        o.window.fixedWidth = o.window.width;
        o.window.fixedHeight = o.window.height;
    }
    std::string error;
    // SDL would otherwise settle for a driver that draws nowhere a player can see.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    auto window = display ? Window::Open(o.window, error) : nullptr;
    if (!display) error = "no display";
    if (!window) {
        // A picture needs a window to draw in, so this case fails with 3 where ordinary play goes
        // on headless.
        if (o.screenshot) {
            std::cerr << "drevmark: " << error << "\n";
            return 3;
        }
        std::cout << "drevmark: " << error << "; playing headless\n";
        return Headless(o);
    }
    // Set up only once a window is open: the headless path passes --quiet and --log on to the
    // driver instead.
    Log::SetEcho(!o.quiet);
    if (o.log && !Log::SetFile(*o.log)) {
        std::cerr << "drevmark: cannot write the log to '" << *o.log << "'\n";
        return 2;
    }
    int status = o.screenshot ? Screenshot(o, *window) : PlayInWindow(o, *window);
    Log::CloseFile();
    // The window goes before SDL_Quit shuts down the library it depends on; the engine is already
    // gone, being local to the call above.
    window.reset();
    SDL_Quit();
    return status;
}

}  // namespace drev::desktop
