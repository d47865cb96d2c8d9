// The game in a browser page: the window shell on WebGL 2, stepped by the browser's frame callback, with the
// store on IndexedDB (the page's script mounts it before this runs) and the page's own opener and share sheet.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "app/driver/Script.h"
#include "app/driver/Session.h"
#include "app/launch/CommandLine.h"
#include "app/launch/Launch.h"
#include "app/web/Page.h"
#include "app/window/Play.h"
#include "app/window/Shell.h"
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/Clipboard.h"

namespace drev::web {

namespace {

// Opened addresses go to a new tab, cut off from this one. Application::OpenURL has applied the address rule.
class PageOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    }
};

// What the game puts on the clipboard (the share button's challenge) goes to the browser's share sheet where
// it has one, else to its clipboard. The page cannot read the clipboard back unasked: it answers what it was given.
class PageClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override {
        text_ = text;
        EM_ASM({ window.drev.share(UTF8ToString($0)); }, text.c_str());
    }
    std::string GetText() const override { return text_; }

private:
    std::string text_;
};

// Everything a page's game holds, for as long as the page shows it.
struct PageGame {
    window::Options options;
    std::unique_ptr<window::Window> window;
    SceneCatalog catalog;
    std::unique_ptr<window::Play> play;
    std::unique_ptr<Page> page;
};

void PlayFrame(void* arg) {
    auto* game = static_cast<PageGame*>(arg);
    Engine& engine = game->play->engine();
    engine.world().screen().safeArea = Page::SafeArea();
    const bool going = game->play->Step();
    game->page->AfterFrame(engine);
    if (going) return;
    // The player quit: the store is flushed as the engine shuts down, then copied once more.
    emscripten_cancel_main_loop();
    game->page.reset();
    game->play.reset();
    Page::Persist();
    EM_ASM({ window.drev.state = 'done'; });
    delete game;
}

// Why the game cannot start, on standard error (the console) and to the page's script, which shows it.
int CannotStart(const std::string& why, int status) {
    std::cerr << "drevmark: " << why << "\n";
    EM_ASM({ window.drev.fail(UTF8ToString($0)); }, why.c_str());
    return status;
}

int PlayInPage(PageGame* game) {
    window::Prepare(game->catalog);
    const window::Options& o = game->options;
    if (o.scene && !game->catalog.Find(*o.scene)) return CannotStart("unknown scene '" + *o.scene + "'", 2);
    game->page = std::make_unique<Page>(*game->window);
    game->play = std::make_unique<window::Play>(o, *game->window, game->catalog, [](EngineOptions& eo) {
        eo.urlOpener = std::make_unique<PageOpener>();
        eo.clipboard = std::make_unique<PageClipboard>();
    });
    if (game->play->refused()) return CannotStart("another game holds the store", launch::kStoreInUseStatus);
    Page::Persist();  // what opening the store repaired or moved aside
    emscripten_set_main_loop_arg(PlayFrame, game, 0, 0);
    return 0;
}

// A scenario in the page: run to its end at the driver's fixed steps, every frame drawn, then the last frame
// shown on. Steps that need real time pass (downloads) are not for the page: it runs within one task.
struct ScenarioGame {
    std::unique_ptr<window::Window> window;
    SceneCatalog catalog;
    std::unique_ptr<driver::Session> session;
    std::unique_ptr<Page> page;
};

void ShowLastFrame(void* arg) {
    auto* game = static_cast<ScenarioGame*>(arg);
    game->window->Present(game->session->engine().world());
}

int RunScenarioInPage(const window::Options& o, std::unique_ptr<window::Window> window) {
    auto* game = new ScenarioGame{std::move(window), {}, nullptr, nullptr};
    window::Prepare(game->catalog);
    driver::Vocabulary vocabulary;
    vocabulary.scenes = game->catalog.Names();
    driver::AddDomainSteps(vocabulary);
    std::ostringstream output;
    std::optional<driver::Script> script;
    try {
        script = driver::LoadScript(*o.script, vocabulary);
    } catch (const driver::ScriptError& e) {
        output << *o.script << ":" << e.line << ": " << e.what() << "\n";
        Page::ScenarioDone(2, output.str());
        return 2;
    }
    driver::Options d;
    d.store = o.store;
    d.seed = o.seed;
    d.scene = o.scene;
    d.feedUrl = o.feedUrl;
    d.script = o.script;
    game->page = std::make_unique<Page>(*game->window);
    game->window->screenSize(d.screen.width, d.screen.height);
    game->session = std::make_unique<driver::Session>(game->catalog, d);
    window::Window& w = *game->window;
    Page& page = *game->page;
    game->session->OnLaunch([&w, &page](Engine& engine) {
        w.FollowScreen(engine.world());
        engine.systems().draw = [&w, &page, &engine] {
            w.Present(engine.world());
            page.AfterFrame(engine);
        };
    });
    game->session->Launch();
    const int status = driver::RunScript(*script, *game->session, output);
    game->session->engine().store().Flush();
    Page::Persist();
    Page::ScenarioDone(status, output.str());
    emscripten_set_main_loop_arg(ShowLastFrame, game, 0, 0);
    return status;
}

}  // namespace

int Main(int argc, char** argv) {
    // The window's command line, and the page's own `--script FILE`: a scenario played in the page.
    std::vector<std::string_view> args;
    std::optional<std::string> script;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--script" && i + 1 < argc) script = argv[++i];
        else args.emplace_back(argv[i]);
    }
    const launch::CommandLine line = launch::ParseCommandLine(args);
    if (!line.error.empty()) return CannotStart(line.error, 2);
    window::Options o = window::FromCommandLine(line);
    o.script = script;
    o.window.api = window::GlApi::Es;  // WebGL 2 is OpenGL ES 3.0
    std::string error;
    auto window = window::Window::Open(o.window, error);
    if (!window) return CannotStart(error, 3);
    if (o.script) return RunScenarioInPage(o, std::move(window));
    auto* game = new PageGame{o, std::move(window), {}, nullptr, nullptr};
    const int status = PlayInPage(game);
    if (status != 0) delete game;
    return status;
}

}  // namespace drev::web

int main(int argc, char** argv) { return drev::web::Main(argc, argv); }
