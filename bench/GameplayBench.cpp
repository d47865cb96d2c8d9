// One frame of a gameplay level with 200 live enemies: the kit's AI, the counter, the score and the mission's
// tick, beside the share of it that the game's own components take and a step of 200 bare Bullet capsules
// coming in from the same ring. Only frames of a live game count: time running and the player alive (its hit
// points outlast the run, or the crowd would end the game within seconds).

#include <cmath>
#include <vector>

#include "bench/BareCrowd.h"
#include "bench/Support.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "game/gameplay/Enemies.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/MissionUI.h"
#include "game/gameplay/Score.h"
#include "kit/Player.h"
#include "kit/Rigs.h"
#include "scenes/Catalog.h"

namespace drev::bench {
namespace {

constexpr int kEnemies = 200;
constexpr double kFrame = 1.0 / 60;
constexpr int kWarmFrames = 30;
constexpr int kMostDeadFrames = 600;  // a game that stays stopped this long is over

// The extra enemies' ring round the player: 20 to 36 units out.
std::vector<Vec3> Ring(const Vec3& centre) {
    std::vector<Vec3> posts;
    for (int i = 0; i < kEnemies; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / kEnemies;
        float r = 20.0f + static_cast<float>(i % 5) * 4;
        posts.push_back(centre + Vec3{r * std::sin(a), 0, r * std::cos(a)});
    }
    return posts;
}

// Level 4 of mode 1 (a countdown level) with 200 more enemies in a ring around the player.
class Level {
public:
    Level() {
        Log::SetEcho(false);
        scenes::AddGameScenes(catalog_);
        scenes::RegisterGameTypes();
        EngineOptions o;
        o.scenes = &catalog_;
        engine_ = std::make_unique<Engine>(std::move(o));
        engine_->store().SetInt("level", 4);
        engine_->Boot("GamePlay");
        engine_->Frame(kFrame);
        if (auto briefing = FindObjectOfType<game::MissionUI>()) briefing->btnCloseBriefing();
        player_ = FindObjectOfType<kit::Player>();
        if (player_) player_->hitPoints = 1e9f;
        auto tagged = GameObject::FindWithTag("Player");
        Vec3 centre = tagged ? tagged->transform.position() : Vec3{};
        for (const Vec3& post : Ring(centre)) kit::CreateEnemy("Extra", post, 0);
        for (int i = 0; i < kWarmFrames; ++i) engine_->Frame(kFrame);
    }
    void Frame() { engine_->Frame(kFrame); }
    bool live() const { return Time::timeScale() > 0 && player_ && player_->alive(); }
    // The game's own per-frame steps, as the frame runs them.
    void GameSteps() {
        if (auto counter = FindObjectOfType<game::EnemyLeft>()) counter->Update();
        if (auto score = FindObjectOfType<game::Score>()) score->Update();
    }

private:
    SceneCatalog catalog_;
    std::unique_ptr<Engine> engine_;
    Ref<kit::Player> player_;
};

// Target: a live frame at most 3x a step of the bare capsules (`vs_bare_step`), the two timed in turn from
// the same start, a frame and a step per iteration; `live_frames` says how many frames were timed.
void GameplayLevelFrame(benchmark::State& state) {
    std::vector<BareCrowd::Box> ground{{{0, -0.5f, 0}, {400, 1, 400}}};
    BareCrowd bare(ground, Ring({}));
    for (int i = 0; i < static_cast<int>(kWarmFrames * kFrame / BareCrowd::kStep); ++i) bare.Step();
    Level level;
    const double gameNs = MeanNs([&] { level.GameSteps(); }, 200);
    double frameNs = 0, stepNs = 0;
    std::int64_t live = 0, skipped = 0;
    for (auto _ : state) {
        for (int dead = 0; !level.live(); ++dead, ++skipped) {
            if (dead == kMostDeadFrames) {
                state.SkipWithError("the game stopped: no live frame to time");
                return;
            }
            level.Frame();  // not timed
        }
        TimeInTurn(
            state, [&] { level.Frame(); }, [&] { bare.Step(); }, frameNs, stepNs);
        ++live;
    }
    const double ns = live ? frameNs / static_cast<double>(live) : 0;
    state.counters["live_frames"] = static_cast<double>(live);
    state.counters["skipped_frames"] = static_cast<double>(skipped);
    state.counters["bare_step_ns"] = live ? stepNs / static_cast<double>(live) : 0;
    state.counters["vs_bare_step"] = stepNs > 0 ? frameNs / stepNs : 0;
    state.counters["game_components_ns"] = gameNs;
    state.counters["game_share"] = ns > 0 ? gameNs / ns : 0;
    state.counters["enemies"] = kEnemies;
}
BENCHMARK(GameplayLevelFrame)
    ->Name("Gameplay/LevelFrame200")
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drev::bench
