// One frame of a gameplay level with 200 live enemies: the kit's AI, the counter, the score and the mission's
// tick, beside the share of it that the game's own components take.

#include <cmath>

#include "bench/Support.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/Enemies.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/MissionUI.h"
#include "game/gameplay/Score.h"
#include "kit/Rigs.h"
#include "scenes/Catalog.h"

namespace drev::bench {
namespace {

constexpr int kEnemies = 200;
constexpr double kFrame = 1.0 / 60;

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
        auto player = GameObject::FindWithTag("Player");
        Vec3 centre = player ? player->transform.position() : Vec3{};
        for (int i = 0; i < kEnemies; ++i) {
            float a = static_cast<float>(i) * 6.2831853f / kEnemies;
            float r = 20.0f + static_cast<float>(i % 5) * 4;
            kit::CreateEnemy("Extra", centre + Vec3{r * std::sin(a), 0, r * std::cos(a)}, 0);
        }
        for (int i = 0; i < 30; ++i) engine_->Frame(kFrame);
    }
    void Frame() { engine_->Frame(kFrame); }
    // The game's own per-frame steps, as the frame runs them.
    void GameSteps() {
        if (auto counter = FindObjectOfType<game::EnemyLeft>()) counter->Update();
        if (auto score = FindObjectOfType<game::Score>()) score->Update();
    }

private:
    SceneCatalog catalog_;
    std::unique_ptr<Engine> engine_;
};

// Target: at most 1.5 ms a frame on one core.
void GameplayLevelFrame(benchmark::State& state) {
    Level level;
    const double gameNs = MeanNs([&] { level.GameSteps(); }, 200);
    const double ns = TimeEachFrame(state, [&] { level.Frame(); }, [](std::int64_t) {});
    state.counters["game_components_ns"] = gameNs;
    state.counters["game_share"] = ns > 0 ? gameNs / ns : 0;
    state.counters["enemies"] = kEnemies;
}
BENCHMARK(GameplayLevelFrame)->Name("Gameplay/LevelFrame200")->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drev::bench
