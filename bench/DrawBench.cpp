// One frame drawn by the desktop window's renderer under Mesa's software renderer at 1280 × 720: a gameplay
// level with 50 enemies in view, in play and under its briefing, each beside an empty scene drawn the same
// way in the same run; and the same level live, its world stepped each frame as the game steps it, the enemies
// walking and firing, beside an empty scene stepped and drawn. llvmpipe is kept to the calling thread, so the
// time is the CPU of one core; glFinish makes it include the rasterising.
//
// Beside the draw calls and triangles, each case counts the world pass's overdraw: the samples it drew (each
// that passed the depth test) over the pixels on screen, as `overdraw`. A phone's GPU pays for every sample.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/window/Window.h"
#include "bench/Support.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "kit/Rigs.h"
#include "scenes/Catalog.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMostStoppedFrames = 600;  // a live level that stays stopped this long is over

void DrawFrame(window::Window& window, Engine& engine) {
    window.target().Bind();
    window.renderer().Draw(engine.world(), kWidth, kHeight);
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
    wo.fixedWidth = kWidth;
    wo.fixedHeight = kHeight;
    auto window = window::Window::Open(wo, error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    return window;
}

// The baseline: a camera and nothing else to draw, each frame drawn, and stepped first when `stepped`.
double EmptySceneNs(window::Window& window, SceneCatalog& catalog, bool stepped) {
    EngineOptions o;
    o.scenes = &catalog;
    Engine empty(std::move(o));
    auto camera = GameObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    empty.Frame(kFrame);
    window.Present(empty.world());  // sizes the target
    return MeanNs(
        [&] {
            if (stepped) empty.Frame(kFrame);
            DrawFrame(window, empty);
        },
        30, 0.3);
}

// What is on screen over the level: play (the HUD alone), or the briefing that opens every level.
enum class Moment { Play, Briefing };

// Level 1 with fifty enemies in rows ahead of the player, all in view, a few frames on; null, the case
// skipped saying why, when the level has no briefing to close for play.
std::unique_ptr<Engine> Level50Enemies(benchmark::State& state, SceneCatalog& catalog, Moment moment) {
    EngineOptions o;
    o.scenes = &catalog;
    auto engine = std::make_unique<Engine>(std::move(o));
    engine->store().SetInt("level", 1);
    engine->Boot("GamePlay");
    engine->Frame(kFrame);
    auto player = GameObject::FindWithTag("Player");
    Vec3 centre = player ? player->transform.position() : Vec3{};
    for (int i = 0; i < 50; ++i)
        kit::CreateEnemy("Extra",
                         centre + Vec3{static_cast<float>(i % 10) * 2.5f - 11.25f, 0,
                                       12.0f + 3.0f * static_cast<float>(i / 10)},
                         180);
    for (int i = 0; i < 5; ++i) engine->Frame(kFrame);
    if (moment == Moment::Play) {
        auto go = GameObject::Find("btnCloseBriefing");
        auto button = go ? go->GetComponent<Button>() : Ref<Button>{};
        if (!button) {
            state.SkipWithError("the level has no briefing button to close");
            return nullptr;
        }
        button->Press();
        for (int i = 0; i < 5; ++i) engine->Frame(kFrame);
    }
    return engine;
}

// The last frame's counts, and the world pass's overdraw of the world as it stands (drawn once more to count).
void ReportDrawn(benchmark::State& state, window::Window& window, Engine& engine) {
    gpu::Renderer& renderer = window.renderer();
    const gpu::Renderer::Stats stats = renderer.stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shapes"] = stats.shapes;
    state.counters["veils"] = stats.veils;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["texture_bytes"] = static_cast<double>(stats.textureBytes);
    window.target().Bind();
    gpu::Overdraw overdraw;
    if (!renderer.CountOverdraw(engine.world(), kWidth, kHeight, overdraw)) {
        state.SkipWithError("the world pass's samples cannot be counted in this context");
        return;
    }
    state.counters["overdraw"] = overdraw.ratio();
    state.counters["overdraw_samples"] = static_cast<double>(overdraw.samples);
}

void DrawLevel50Enemies(benchmark::State& state, Moment moment) {
    auto window = OpenWindow(state);
    if (!window) return;
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    scenes::RegisterGameTypes();
    const double emptyNs = EmptySceneNs(*window, catalog, false);
    auto engine = Level50Enemies(state, catalog, moment);
    if (!engine) return;

    LoopTimer timer(state);
    for (auto _ : state) DrawFrame(*window, *engine);
    const double caseNs = timer.Ns();
    ReportAgainst(state, caseNs, emptyNs, "empty_");
    state.counters["frame_ms"] = caseNs / 1e6;
    state.counters["empty_ms"] = emptyNs / 1e6;
    ReportDrawn(state, *window, *engine);
}

// The case the frame budget is for: the level in play.
void BM_DrawGameplay50Enemies(benchmark::State& state) { DrawLevel50Enemies(state, Moment::Play); }
BENCHMARK(BM_DrawGameplay50Enemies)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same level under its briefing: a veil and a page of text on top of the HUD.
void BM_DrawBriefing50Enemies(benchmark::State& state) { DrawLevel50Enemies(state, Moment::Briefing); }
BENCHMARK(BM_DrawBriefing50Enemies)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The level in play and live: each timed frame steps the world through Engine::Frame (the kit's enemies
// walk up and fire, the physics and the HUD follow) and then draws it. The player's hit points outlast the
// run; frames while the game is stopped are stepped untimed. `step_share` is the step's part of the frame,
// `empty_ratio` the frame against an empty scene stepped and drawn; `shots` the enemies' shots during the
// timed frames and `walking` how many walked in a timed frame, on average.
void BM_DrawLiveLevel50Enemies(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    Log::SetEcho(false);
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    scenes::RegisterGameTypes();
    const double emptyNs = EmptySceneNs(*window, catalog, true);
    auto engine = Level50Enemies(state, catalog, Moment::Play);
    if (!engine) return;
    auto player = FindObjectOfType<kit::Player>();
    if (player) player->hitPoints = 1e9f;
    auto live = [&] { return Time::timeScale() > 0 && player && player->alive(); };
    auto shots = [] {
        long long n = 0;
        for (const auto& enemy : FindObjectsOfType<kit::Enemy>()) n += enemy->shotsFired();
        return n;
    };
    const long long shotsBefore = shots();
    double stepNs = 0, drawNs = 0;
    long long frames = 0, stopped = 0, walking = 0;
    for (auto _ : state) {
        for (int n = 0; !live(); ++n, ++stopped) {
            if (n == kMostStoppedFrames) {
                state.SkipWithError("the game stopped: no live frame to time");
                return;
            }
            engine->Frame(kFrame);  // not timed
        }
        auto start = Clock::now();
        engine->Frame(kFrame);
        const double step = NsSince(start);
        start = Clock::now();
        DrawFrame(*window, *engine);
        const double draw = NsSince(start);
        state.SetIterationTime((step + draw) * 1e-9);
        stepNs += step;
        drawNs += draw;
        ++frames;
        for (const auto& enemy : FindObjectsOfType<kit::Enemy>())
            if (!enemy->dead() && enemy->walkSpeed() > 0) ++walking;
    }
    const double n = static_cast<double>(std::max<long long>(frames, 1));
    const double frameNs = (stepNs + drawNs) / n;
    ReportAgainst(state, frameNs, emptyNs, "empty_");
    state.counters["frame_ms"] = frameNs / 1e6;
    state.counters["step_ms"] = stepNs / n / 1e6;
    state.counters["draw_ms"] = drawNs / n / 1e6;
    state.counters["empty_ms"] = emptyNs / 1e6;
    state.counters["step_share"] = stepNs + drawNs > 0 ? stepNs / (stepNs + drawNs) : 0;
    state.counters["live_frames"] = static_cast<double>(frames);
    state.counters["stopped_frames"] = static_cast<double>(stopped);
    state.counters["shots"] = static_cast<double>(shots() - shotsBefore);
    state.counters["walking"] = static_cast<double>(walking) / n;
    ReportDrawn(state, *window, *engine);
}
BENCHMARK(BM_DrawLiveLevel50Enemies)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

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
        renderer.Draw(engine.world(), kWidth, kHeight);
        glFinish();
        const double first = NsSince(start);
        start = Clock::now();
        renderer.Draw(engine.world(), kWidth, kHeight);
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
