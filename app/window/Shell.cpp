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
#include "app/window/Play.h"
#include "app/window/Window.h"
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

namespace {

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
    Play play(o, window, catalog, [](EngineOptions& eo) {
        eo.urlOpener = std::make_unique<DesktopUrlOpener>();
        eo.clipboard = std::make_unique<SdlClipboard>();  // on Android SDL's own Java clipboard handler
#ifdef __ANDROID__
        eo.platform = PlatformKind::Android;
        eo.urlOpener = std::make_unique<SdlUrlOpener>();  // no xdg-open on a phone
        // The Java side of sharing, through the environment of SDL's main thread, the one this runs on.
        eo.javaBridge = std::make_unique<JniBridge>(static_cast<JniEnv*>(SDL_AndroidGetJNIEnv()));
#endif
    });
    if (play.refused()) return launch::kStoreInUseStatus;
    const int fpsCap = FrameCap(o.fpsCap, DisplayRefreshRate(window.sdl()));
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!play.Step()) break;
        // In the background nothing runs: sleep until SDL has news.
        if (play.engine().lifecycle().inBackground()) SDL_WaitEventTimeout(nullptr, 250);
        else if (fpsCap > 0) {
            const double wait = 1.0 / fpsCap - static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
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
