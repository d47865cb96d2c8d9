// The first-person kit at level scale: a frame of 200 enemies chasing the player, beside the same level with
// no enemies and a bare Bullet step of 200 capsules; and 1,000 rays through that level, beside the same rays
// cast straight at Bullet.

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BareCrowd.h"
#include "bench/Support.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "kit/Rigs.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kEnemies = 200;
constexpr int kRays = 1000;
constexpr int kResetFrames = 240;  // before the chasers reach the player, they start again from their posts
constexpr float kHalfLevel = 100;

struct Block {
    Vec3 centre, size;
};

// A 200 × 200 yard: the ground, four walls and a grid of 100 crates.
std::vector<Block> LevelBoxes() {
    std::vector<Block> boxes{{{0, -0.5f, 0}, {2 * kHalfLevel, 1, 2 * kHalfLevel}},
                             {{0, 2, kHalfLevel}, {2 * kHalfLevel, 4, 1}},
                             {{0, 2, -kHalfLevel}, {2 * kHalfLevel, 4, 1}},
                             {{kHalfLevel, 2, 0}, {1, 4, 2 * kHalfLevel}},
                             {{-kHalfLevel, 2, 0}, {1, 4, 2 * kHalfLevel}}};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) boxes.push_back({{-72.0f + 16 * i, 1, -72.0f + 16 * j}, {2, 2, 2}});
    return boxes;
}

// Enemy posts between the crates, 40 to 80 units from the middle where the player stands.
std::vector<Vec3> Posts() {
    std::vector<Vec3> posts;
    for (float x = -76; x <= 76 && posts.size() < kEnemies; x += 8)
        for (float z = -76; z <= 76 && posts.size() < kEnemies; z += 8) {
            float r = std::hypot(x, z);
            if (r >= 40 && r <= 80) posts.push_back({x, 0, z});
        }
    return posts;
}

// The kit's world: the level, the player in the middle and, when asked, the enemies at their posts, every
// one of them already after the player.
class KitWorld {
public:
    explicit KitWorld(bool enemies, int farStepFrames = kit::EnemyDef{}.farStepFrames) {
        for (const Block& b : LevelBoxes()) {
            auto o = GameObject::Create("Box");
            o->transform.SetLocalPosition(b.centre);
            o->AddComponent<BoxCollider>()->size = b.size;
        }
        rig_ = kit::CreatePlayer({0, 0, 0});
        if (enemies) {
            kit::EnemyDef def;
            def.sightRange = 100;  // the player's few sight rays a frame all find someone to serve
            def.farStepFrames = farStepFrames;
            for (const Vec3& post : Posts()) {
                auto o = kit::CreateEnemy("Enemy", post, 0, def);
                enemies_.push_back(o->GetComponent<kit::Enemy>());
                posts_.push_back(post);
            }
        }
        engine_.Frame(kFrame);
        for (auto& e : enemies_) e->ApplyDamage(1, {0, 1.6f, 0}, true, false, nullptr);  // alerted: chasing
        engine_.Frame(kFrame);
    }

    void Frame() { engine_.Frame(kFrame); }
    void BackToPosts() {
        for (std::size_t i = 0; i < enemies_.size(); ++i) enemies_[i]->transform().SetPosition(posts_[i]);
        engine_.Frame(kFrame);
    }
    const kit::PlayerRig& rig() const { return rig_; }

private:
    Engine engine_{EngineOptions{}};
    kit::PlayerRig rig_;
    std::vector<Ref<kit::Enemy>> enemies_;
    std::vector<Vec3> posts_;
};

// The same level and 200 capsules at the enemies' posts, straight in Bullet (bench/BareCrowd.h).
BareCrowd BareBullet() {
    std::vector<BareCrowd::Box> level;
    for (const Block& b : LevelBoxes()) level.push_back({b.centre, b.size});
    return BareCrowd(level, Posts());
}

// Rays from the player's eyes fanned all round, a little downwards, far enough to reach the walls.
std::vector<Ray> Fan() {
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        float a = static_cast<float>(i) * 2 * 3.14159265f / kRays;
        float down = (i % 4) * 0.01f;
        rays.push_back({{0, 1.6f, 0}, Vec3{std::sin(a), -down, std::cos(a)}.normalized()});
    }
    return rays;
}

// Target: within 1 ms a frame on one core, with the enemies' own far stepping (every third frame beyond 30
// units; the posts are 40 to 80 units out). With farStepFrames 1 every enemy sweeps every frame.
void KitChaseFrame(benchmark::State& state) {
    double emptyNs = 0;
    {
        KitWorld empty(false);
        emptyNs = MeanNs([&] { empty.Frame(); }, 200);
    }
    double bulletNs = 0;
    {
        BareCrowd bare = BareBullet();
        bulletNs = MeanNs([&] { bare.Step(); }, 200);
    }
    KitWorld world(true, static_cast<int>(state.range(0)));
    const double ns = TimeEachFrame(
        state, [&] { world.Frame(); },
        [&](std::int64_t frames) {
            if (frames % kResetFrames == kResetFrames - 1) world.BackToPosts();
        });
    ReportAgainst(state, ns, emptyNs, "empty_");
    ReportAgainst(state, ns, bulletNs, "bullet_");
    state.counters["enemies"] = kEnemies;
}
BENCHMARK(KitChaseFrame)
    ->Name("Kit/ChaseFrame")
    ->ArgName("farStepFrames")
    ->Arg(kit::EnemyDef{}.farStepFrames)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 200 enemies on four rings 12 to 24 units round the player, after them from the start.
std::vector<Vec3> CrowdPosts() {
    std::vector<Vec3> posts;
    for (int i = 0; i < kEnemies; ++i) {
        float a = (static_cast<float>(i) + 0.5f * static_cast<float>(i % 4)) * 2 * 3.14159265f / kEnemies;
        float r = 12.0f + 4.0f * static_cast<float>(i % 4);
        posts.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    return posts;
}

constexpr double kCrowdSettle = 20;  // seconds of game time for the crowd to arrive and settle

// The crowd round a live player: the level, the player in the middle with hit points that outlast the run,
// the enemies at CrowdPosts, alerted, and left to arrive and settle.
class CrowdWorld {
public:
    CrowdWorld() {
        for (const Block& b : LevelBoxes()) {
            auto o = GameObject::Create("Box");
            o->transform.SetLocalPosition(b.centre);
            o->AddComponent<BoxCollider>()->size = b.size;
        }
        rig_ = kit::CreatePlayer({0, 0, 0});
        rig_.player->hitPoints = 1e9f;  // kept alive: the crowd keeps shooting
        for (const Vec3& post : CrowdPosts())
            enemies_.push_back(kit::CreateEnemy("Enemy", post, 0)->GetComponent<kit::Enemy>());
        engine_.Frame(kFrame);
        for (auto& e : enemies_) e->ApplyDamage(1, {0, 1.6f, 0}, true, false, nullptr);  // alerted: coming
        for (int i = 0; i < static_cast<int>(kCrowdSettle / kFrame); ++i) engine_.Frame(kFrame);
    }
    void Frame() { engine_.Frame(kFrame); }
    bool live() const { return Time::timeScale() > 0 && rig_.player->alive(); }
    // Enemies within this of the player, and those whose last sweep left them blocked.
    int Within(float distance) const {
        int n = 0;
        for (auto& e : enemies_) n += Vec3::Distance(e->transform().position(), {}) <= distance ? 1 : 0;
        return n;
    }
    int Blocked() const {
        int n = 0;
        for (auto& e : enemies_) n += e->blocked() ? 1 : 0;
        return n;
    }
    // Enemies that moved in each of `frames` frames, on average.
    double MovingPerFrame(int frames) {
        std::vector<Vec3> at;
        int moved = 0;
        for (int f = 0; f < frames; ++f) {
            at.clear();
            for (auto& e : enemies_) at.push_back(e->transform().position());
            Frame();
            for (std::size_t i = 0; i < enemies_.size(); ++i)
                moved += enemies_[i]->transform().position() == at[i] ? 0 : 1;
        }
        return frames ? static_cast<double>(moved) / frames : 0;
    }

private:
    Engine engine_{EngineOptions{}};
    kit::PlayerRig rig_;
    std::vector<Ref<kit::Enemy>> enemies_;
};

// Target: a frame of the settled crowd at most 2x a step of the same crowd of bare Bullet capsules, settled
// as long (`vs_bare_step`); the two are timed in turn, a frame and a step per iteration.
void KitCrowdFrame(benchmark::State& state) {
    std::vector<BareCrowd::Box> level;
    for (const Block& b : LevelBoxes()) level.push_back({b.centre, b.size});
    BareCrowd bare(level, CrowdPosts());
    for (int i = 0; i < static_cast<int>(kCrowdSettle / BareCrowd::kStep); ++i) bare.Step();
    CrowdWorld crowd;
    double frameNs = 0, stepNs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!crowd.live()) {
            state.SkipWithError("the player died or time stopped");
            break;
        }
        TimeInTurn(
            state, [&] { crowd.Frame(); }, [&] { bare.Step(); }, frameNs, stepNs);
        ++frames;
    }
    if (frames == 0) return;
    state.counters["bare_step_ns"] = stepNs / static_cast<double>(frames);
    state.counters["vs_bare_step"] = stepNs > 0 ? frameNs / stepNs : 0;
    state.counters["enemies"] = kEnemies;
    state.counters["within_8"] = crowd.Within(8);
    state.counters["blocked"] = crowd.Blocked();
    state.counters["moving_per_frame"] = crowd.MovingPerFrame(120);
}
BENCHMARK(KitCrowdFrame)->Name("Kit/Crowd200")->UseManualTime()->Unit(benchmark::kMicrosecond);

void KitRays(benchmark::State& state) {
    const std::vector<Ray> fan = Fan();
    double bareNs = 0;
    {
        BareCrowd bare = BareBullet();
        bare.Step();
        bareNs = MeanNs(
            [&] {
                int hits = 0;
                for (const Ray& r : fan) {
                    Vec3 to = r.origin + r.direction * 200;
                    hits += bare.Ray({r.origin.x, r.origin.y, r.origin.z}, {to.x, to.y, to.z});
                }
                benchmark::DoNotOptimize(hits);
            },
            20);
    }
    KitWorld world(true);
    LoopTimer timer(state);
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& r : fan) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit, 200);
        }
        benchmark::DoNotOptimize(hits);
    }
    const double ns = timer.Ns();
    ReportAgainst(state, ns, bareNs);
    state.counters["ns_per_ray"] = ns / kRays;
}
BENCHMARK(KitRays)->Name("Kit/Rays1000")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drev::bench
