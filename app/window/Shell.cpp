#include "app/window/Shell.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/launch/Launch.h"
#include "app/window/AppEvents.h"
#include "app/window/GameFiles.h"
#include "app/window/InputMap.h"
#include "app/window/PlayerSink.h"
#include "app/window/Sound.h"
#include "app/window/Window.h"
#include "app/window/WindowInput.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "gpu/Font.h"
#ifdef __ANDROID__
#include <android/log.h>

#include "engine/platform/JniBridge.h"
#endif
#include "game/shared/PlayerSettings.h"
#include "kit/Player.h"
#include "scenes/Catalog.h"
#ifndef __ANDROID__
#include "app/window/ScriptedWindow.h"
#endif

namespace drev::window {

namespace {

Options FromCommandLine(const launch::CommandLine& c) {
    Options o;
    if (c.mode == launch::Mode::Screenshot) o.screenshot = c.screenshot.string();
    o.script = c.run.script;
    o.log = c.run.log;
    o.scene = c.run.scene;
    o.feedUrl = c.run.feedUrl;
    o.store = c.run.store.string();
    o.seed = c.run.seed;
    o.frames = c.frames;
    o.fpsCap = c.fpsCap;
    o.quiet = c.run.quiet;
    o.safeArea = c.run.screen.safeArea;
    o.window.width = c.width;
    o.window.height = c.height;
    o.window.vsync = c.vsync;
    o.window.api = c.glEs ? GlApi::Es : GlApi::Core;
#ifdef __ANDROID__
    o.window.api = GlApi::Es;  // a phone gives OpenGL ES only
#endif
    if (c.font) o.window.fontPath = *c.font;
    return o;
}

// SDL's clipboard behind the platform's clipboard service.
class SdlClipboard final : public Clipboard {
public:
    std::string GetText() const override {
        char* text = SDL_GetClipboardText();
        std::string s = text ? text : "";
        SDL_free(text);
        return s;
    }
    void SetText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) Log::Write(std::string("Clipboard: ") + SDL_GetError());
    }
};

// SDL's opener: on Android a view intent from the activity. Application::OpenURL has applied the address rule.
class SdlUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Write("Cannot open \"" + url + "\": " + SDL_GetError());
    }
};

int PlayInWindow(const Options& o, Window& window) {
    SceneCatalog catalog;
    Prepare(catalog);
    if (o.scene && !catalog.Find(*o.scene)) {
        std::cerr << "drevmark: unknown scene '" << *o.scene << "'\n";
        return 2;
    }
    EngineOptions eo;
    eo.scenes = &catalog;
    eo.storePath = o.store.empty() ? launch::DefaultStorePath() : std::filesystem::path(o.store);
    eo.seed = o.seed;
    eo.urlOpener = std::make_unique<DesktopUrlOpener>();
    eo.clipboard = std::make_unique<SdlClipboard>();  // on Android SDL's own Java clipboard handler
#ifdef __ANDROID__
    eo.platform = PlatformKind::Android;
    eo.urlOpener = std::make_unique<SdlUrlOpener>();  // no xdg-open on a phone
    // The Java side of sharing, through the environment of SDL's main thread, the one this runs on.
    eo.javaBridge = std::make_unique<JniBridge>(static_cast<JniEnv*>(SDL_AndroidGetJNIEnv()));
#endif
    Engine engine(std::move(eo));
    if (launch::RefusedForAnotherGame(engine, std::cerr)) return launch::kStoreInUseStatus;
    PlayerSink player(engine);
    InputMapper mapper;
    Sound sound;
    engine.world().screen().safeArea = o.safeArea;
    window.FollowScreen(engine.world(), &mapper);
    engine.systems().draw = [&] { window.Present(engine.world(), {player.held()}); };
    if (o.feedUrl) engine.systems().sceneLoaded = [&] { launch::UseFeedUrl(engine, *o.feedUrl); };
    engine.Boot(o.scene.value_or(std::string()));

    // Low memory: the renderer lets go of the textures it can draw again when they are next met.
    Lifecycle& life = engine.lifecycle();
    life.dropRebuildable = [&window] { window.renderer().DropRebuildable(); };
    const int fpsCap = FrameCap(o.fpsCap, DisplayRefreshRate(window.sdl()));
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    while (!player.closed && !engine.quitRequested()) {
        // The screen follows the window before its events are read: presses land where this frame draws.
        window.FollowScreen(engine.world(), &mapper);
#ifdef __ANDROID__
        // The platform's safe area (cut-out, system bars), kept current by the activity; --safe-area elsewhere.
        if (auto insets = launch::InsetsFromText(engine.javaBridge().GetStaticString(kJavaPlayerClass, "safeInsets")))
            engine.world().screen().safeArea = *insets;
#endif
        ReadEvents(window, engine, player, mapper);
        if (life.inBackground()) {
            // Nothing drawn, nothing run: sleep until SDL has news, and come back to a fresh clock.
            SDL_WaitEventTimeout(nullptr, 250);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        FollowLook(engine, player, mapper);
        const auto settings = game::PlayerSettings::Load();
        mapper.sensitivity = static_cast<float>(settings.lookSensitivity) / 100.0f;
        mapper.invertY = settings.invertY;
        sound.SetVolumes(settings);
        mapper.BeginFrame(engine.input());

        // Real frame times; a stall (a dragged window) counts as a tenth of a second at most.
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::clamp(static_cast<double>(now - last) / frequency, 0.0, 0.1);
        last = now;
        engine.Frame(first ? 1.0 / 60 : dt);
        first = false;
        sound.Update(engine.audio(), false);

        if (fpsCap > 0) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            double wait = 1.0 / fpsCap - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    return 0;
}

// Why the game cannot start, on standard error; a phone shows no standard error, so there it is a message box
// the player reads before the app closes.
void SayWhyNot(const std::string& why) {
    std::cerr << "drevmark: " << why << "\n";
#ifdef __ANDROID__
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Drevmark cannot start", why.c_str(), nullptr);
#endif
}

}  // namespace

void Prepare(SceneCatalog& catalog) {
    scenes::AddGameScenes(catalog);
    scenes::AddTestbedScenes(catalog);
    RegisterEngineTypes();
    scenes::RegisterGameTypes();
}

int Main(const launch::CommandLine& line) {
    Options o = FromCommandLine(line);
    if (line.font) {
        // A font the player named must be there: texts drawn without it would go unnoticed.
        gpu::Font font;
        std::string error;
        if (!font.Load(*line.font, error, ReadGameFile)) {
            SayWhyNot(error);
            return 2;
        }
    }
    if (o.screenshot) {
        o.window.fixedWidth = o.window.width;
        o.window.fixedHeight = o.window.height;
    }
    // Before the window opens, so that its own lines (texts not drawn, no sound) keep to --quiet and --log.
    Log::SetEcho(!o.quiet);
#ifdef __ANDROID__
    // A phone's standard output goes nowhere: the log reaches logcat, by level, under the game's tag.
    Log::SetEcho(false);
    Log::SetSink([](LogLevel level, std::string_view line) {
        const int priority = level == LogLevel::Error     ? ANDROID_LOG_ERROR
                             : level == LogLevel::Warning ? ANDROID_LOG_WARN
                                                          : ANDROID_LOG_INFO;
        __android_log_write(priority, "Drevmark", std::string(line).c_str());
    });
#endif
    if (o.log && !Log::SetFile(*o.log)) {
        std::cerr << "drevmark: cannot write the log to '" << *o.log << "'\n";
        return 2;
    }
    std::string error;
    // SDL would otherwise settle for a driver that draws nowhere a player can see.
#ifdef __ANDROID__
    const bool display = true;  // the activity's surface
#else
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
#endif
    auto window = display ? Window::Open(o.window, error) : nullptr;
    if (!display) error = "no display";
#ifdef __ANDROID__
    // A phone has nothing to fall back on, and no command line asking for a screenshot.
    if (!window) {
        SayWhyNot(error);
        return 3;
    }
    int status = PlayInWindow(o, *window);
#else
    if (!window) {
        if (o.screenshot) {
            std::cerr << "drevmark: " << error << "\n";
            return 3;
        }
        if (!o.quiet) std::cout << "drevmark: " << error << "; playing headless\n";
        return PlayHeadless(line.run);
    }
    int status = o.screenshot ? Screenshot(o, *window) : PlayInWindow(o, *window);
#endif
    Log::CloseFile();
    window.reset();
    SDL_Quit();
    return status;
}

}  // namespace drev::window
