// One frame drawn by the desktop window's renderer under Mesa's software renderer at 1280 × 720: a gameplay
// level with 50 enemies in view, in play and under its briefing, each beside an empty scene drawn the same
// way in the same run. llvmpipe is kept to the calling thread, so the time is the CPU of one core; glFinish
// makes it include the rasterising.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/Window.h"
#include "bench/Support.h"
#include "engine/loop/Engine.h"
#include "kit/Rigs.h"
#include "scenes/Catalog.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;

void DrawFrame(window::Window& window, Engine& engine) {
    window.target().Bind();
    window.renderer().Draw(engine.world(), 1280, 720);
    glFinish();
}

// A 1280 x 720 window on the software rasteriser with one thread, as every draw figure here is taken; the
// benchmark is skipped, saying why, when none opens.
std::unique_ptr<window::Window> OpenWindow(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string error;
    window::WindowOptions wo;
    wo.vsync = false;
    wo.fixedWidth = 1280;
    wo.fixedHeight = 720;
    auto window = window::Window::Open(wo, error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    return window;
}

// What is on screen over the level: play (the HUD alone), or the briefing that opens every level.
enum class Moment { Play, Briefing };

void DrawLevel50Enemies(benchmark::State& state, Moment moment) {
    auto window = OpenWindow(state);
    if (!window) return;
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    scenes::RegisterGameTypes();

    double emptyNs = 0;
    {
        // The empty scene: a camera and nothing else to draw.
        EngineOptions o;
        o.scenes = &catalog;
        Engine empty(std::move(o));
        auto camera = GameObject::Create("MainCamera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        empty.Frame(kFrame);
        window->Present(empty.world());  // sizes the target
        emptyNs = MeanNs([&] { DrawFrame(*window, empty); }, 30, 0.3);
    }

    EngineOptions o;
    o.scenes = &catalog;
    Engine engine(std::move(o));
    engine.store().SetInt("level", 1);
    engine.Boot("GamePlay");
    engine.Frame(kFrame);
    auto player = GameObject::FindWithTag("Player");
    Vec3 centre = player ? player->transform.position() : Vec3{};
    // Fifty enemies in rows ahead of the player, all in view.
    for (int i = 0; i < 50; ++i)
        kit::CreateEnemy("Extra",
                         centre + Vec3{static_cast<float>(i % 10) * 2.5f - 11.25f, 0,
                                       12.0f + 3.0f * static_cast<float>(i / 10)},
                         180);
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    if (moment == Moment::Play) {
        auto go = GameObject::Find("btnCloseBriefing");
        auto button = go ? go->GetComponent<Button>() : Ref<Button>{};
        if (!button) {
            state.SkipWithError("the level has no briefing button to close");
            return;
        }
        button->Press();
        for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    }

    LoopTimer timer(state);
    for (auto _ : state) DrawFrame(*window, engine);
    const double caseNs = timer.Ns();
    ReportAgainst(state, caseNs, emptyNs, "empty_");
    state.counters["frame_ms"] = caseNs / 1e6;
    state.counters["empty_ms"] = emptyNs / 1e6;
    state.counters["draw_calls"] = window->renderer().stats().drawCalls;
    state.counters["shapes"] = window->renderer().stats().shapes;
    state.counters["veils"] = window->renderer().stats().veils;
    state.counters["triangles"] = static_cast<double>(window->renderer().stats().triangles);
    state.counters["texture_bytes"] = static_cast<double>(window->renderer().stats().textureBytes);
}

// The case the frame budget is for: the level in play.
void BM_DrawGameplay50Enemies(benchmark::State& state) { DrawLevel50Enemies(state, Moment::Play); }
BENCHMARK(BM_DrawGameplay50Enemies)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same level under its briefing: a veil and a page of text on top of the HUD.
void BM_DrawBriefing50Enemies(benchmark::State& state) { DrawLevel50Enemies(state, Moment::Briefing); }
BENCHMARK(BM_DrawBriefing50Enemies)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A level's load as the game does it (the scene built in a fresh engine and its first frame stepped), and beside
// it, in the same iterations, what the window makes for that level on top: a fresh renderer's programs,
// meshes, glyph atlas and every material the level's shapes wear, made by its first frame (less the time of
// a frame drawn once they are made).
void BM_LoadLevelAndItsTexturesAndMeshes(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    scenes::RegisterGameTypes();
    double loadNs = 0, makeNs = 0;
    long long textureBytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        EngineOptions o;
        o.scenes = &catalog;
        Engine engine(std::move(o));
        engine.store().SetInt("level", 1);
        engine.Boot("GamePlay");
        engine.Frame(kFrame);
        const double load = NsSince(start);
        window->Present(engine.world());  // sizes the target
        window->target().Bind();
        start = Clock::now();
        gpu::Renderer renderer(window::WindowOptions{}.fontPath);
        std::string error;
        if (!renderer.Init(error)) {
            state.SkipWithError(("no renderer: " + error).c_str());
            return;
        }
        renderer.Draw(engine.world(), 1280, 720);
        glFinish();
        const double first = NsSince(start);
        start = Clock::now();
        renderer.Draw(engine.world(), 1280, 720);
        glFinish();
        const double again = NsSince(start);
        textureBytes = renderer.stats().textureBytes;
        state.SetIterationTime((load + first) * 1e-9);
        loadNs += load;
        makeNs += std::max(first - again, 0.0);
    }
    const auto n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["load_ms"] = loadNs / n / 1e6;
    state.counters["make_ms"] = makeNs / n / 1e6;
    state.counters["make_per_load"] = loadNs > 0 ? makeNs / loadNs : 0;
    state.counters["texture_bytes"] = static_cast<double>(textureBytes);
}
BENCHMARK(BM_LoadLevelAndItsTexturesAndMeshes)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace
}  // namespace drev::bench
