#include "app/web/Page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace drev::web {

namespace {

// The app's life follows the tab: hidden is the background (paused, silent, saved), shown the foreground.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!Engine::HasCurrent()) return EM_FALSE;
    Lifecycle& life = Engine::Current().lifecycle();
    if (e->hidden) {
        life.EnterBackground();
        Page::Persist();
    } else {
        life.EnterForeground();
    }
    // No frame runs in a hidden tab to say so.
    EM_ASM({ window.drev.background = !!$0; }, life.inBackground() ? 1 : 0);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Write("The WebGL context was lost");
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void* self) {
    *static_cast<bool*>(self) = true;
    return EM_TRUE;
}

}  // namespace

Page::Page(window::Window& window) : window_(window) {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", &restored_, EM_FALSE, OnContextRestored);
    // The game's log reaches the page's script and its console, by level.
    Log::SetEcho(false);
    Log::SetSink([](LogLevel level, std::string_view line) {
        const std::string text(line);
        EM_ASM({ window.drev.logLine(UTF8ToString($0), $1); }, text.c_str(), static_cast<int>(level));
    });
}

// Taking a callback away takes every one of its kind (SDL's own visibility callback too): only the context's
// go, the restore's pointing into this object.
Page::~Page() {
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, nullptr);
    Log::SetSink(nullptr);
}

void Page::AfterFrame(Engine& engine) {
    ++frames_;
    if (restored_) {
        // Every GPU object went with the lost context: the renderer makes them again at the next frame.
        restored_ = false;
        std::string error;
        if (!window_.AdoptResetContext(error)) Log::Write("The WebGL context could not be restored: " + error);
        else Log::Write("The WebGL context was restored");
    }
    if (engine.store().Saves() != persistedSaves_) {
        persistedSaves_ = engine.store().Saves();
        Persist();
    }
    const auto& stats = window_.renderer().stats();
    EM_ASM({ window.drev.afterFrame(UTF8ToString($0), $1, !!$2, $3, $4, $5); }, engine.activeScene().c_str(), frames_,
           engine.lifecycle().inBackground() ? 1 : 0, static_cast<double>(Time::timeScale()), stats.drawCalls,
           static_cast<double>(stats.triangles));
}

Insets Page::SafeArea() {
    Insets in;
    in.left = static_cast<float>(EM_ASM_DOUBLE({ return window.drev.inset('left'); }));
    in.top = static_cast<float>(EM_ASM_DOUBLE({ return window.drev.inset('top'); }));
    in.right = static_cast<float>(EM_ASM_DOUBLE({ return window.drev.inset('right'); }));
    in.bottom = static_cast<float>(EM_ASM_DOUBLE({ return window.drev.inset('bottom'); }));
    return in;
}

void Page::ScenarioDone(int status, const std::string& output) {
    EM_ASM({ window.drev.scenarioDone($0, UTF8ToString($1)); }, status, output.c_str());
}

void Page::Persist() {
    EM_ASM({ window.drev.persist(); });
}

}  // namespace drev::web

// The page is going away (a closed tab, a navigation): what the game holds is saved and copied now.
extern "C" EMSCRIPTEN_KEEPALIVE void drev_page_hide() {
    if (!drev::Engine::HasCurrent()) return;
    drev::Engine::Current().store().Flush();
    drev::web::Page::Persist();
}
