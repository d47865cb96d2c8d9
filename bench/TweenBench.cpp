// The tween step with a large burst of coins in flight, and building the burst's sequences.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Support.h"
#include "engine/loop/Engine.h"
#include "tween/Tween.h"

namespace drev::bench {
namespace {

constexpr int kCoins = 10000;
constexpr float kFrame = 1.0f / 60;

// An engine with `kCoins` coin objects under one interface parent, as a burst makes them.
struct Burst {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineOptions{});
    Ref<GameObject> parent;
    std::vector<Ref<GameObject>> coins;

    Burst() {
        engine->Boot();
        engine->Frame(kFrame);
        parent = GameObject::Create("Canvas");
        coins.reserve(kCoins);
        for (int i = 0; i < kCoins; ++i) coins.push_back(GameObject::Create("Coin", parent));
    }
    // One coin's two steps; `seconds` long enough that nothing lands while measured.
    static void Build(tween::Tweens& tweens, const Ref<GameObject>& coin, int i, float seconds) {
        const float f = static_cast<float>(i % 97);
        tweens.Create(coin)
            .Move({f * 12, 600 - f * 5, 0}, seconds, tween::Ease::OutBack)
            .Move({1140, 550, 0}, seconds, tween::Ease::Linear)
            .OnComplete([] {});
    }
};

// Ten thousand eased float updates with mixed eases: what a tween step does at the least.
struct PlainFloats {
    std::vector<float> from, to, value;
    std::vector<tween::Ease> eases;
    PlainFloats() : from(kCoins), to(kCoins), value(kCoins), eases(kCoins) {
        for (int i = 0; i < kCoins; ++i) {
            from[i] = static_cast<float>(i);
            to[i] = static_cast<float>(i) + 500;
            eases[i] = static_cast<tween::Ease>(1 + i % (tween::kEaseCount - 1));
        }
    }
    void Step(float t) {
        for (int i = 0; i < kCoins; ++i) value[i] = from[i] + (to[i] - from[i]) * tween::Evaluate(eases[i], t);
        benchmark::DoNotOptimize(value.data());
    }
};

void BM_TweenStep_10000Coins(benchmark::State& state) {
    Burst burst;
    tween::Tweens& tweens = tween::Tweens::Current();
    for (int i = 0; i < kCoins; ++i) Burst::Build(tweens, burst.coins[i], i, 1e6f);
    std::uint64_t frame = burst.engine->frameCount() + 1;
    tweens.Update(kFrame, frame++);  // warm-up: every sequence has begun its first step

    PlainFloats plain;
    float t = 0;
    const double baseline = MeanNs(
        [&] {
            t = t > 1 ? 0 : t + 0.001f;
            plain.Step(t);
        },
        20);

    const std::uint64_t allocsBefore = Allocations();
    LoopTimer timer(state);
    for (auto _ : state) tweens.Update(kFrame, frame++);
    const double ns = timer.Ns();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(Allocations() - allocsBefore) / frames : 0;
    state.counters["ns_per_tween"] = ns / kCoins;
    state.counters["active"] = static_cast<double>(tweens.active());
    ReportAgainst(state, ns, baseline);
}
BENCHMARK(BM_TweenStep_10000Coins)->Unit(benchmark::kMicrosecond);

void BM_TweenBuild_10000Sequences(benchmark::State& state) {
    Burst burst;
    tween::Tweens& tweens = tween::Tweens::Current();
    std::vector<tween::Sequence> built;
    built.reserve(kCoins);
    for (auto _ : state) {
        for (int i = 0; i < kCoins; ++i) Burst::Build(tweens, burst.coins[i], i, 1.0f);
        state.PauseTiming();
        // Ended outside the timing, so that every round builds into the same free slots.
        tweens.Update(3.0f, burst.engine->frameCount() + 1);
        state.ResumeTiming();
    }
    state.counters["active_after"] = static_cast<double>(tweens.active());
}
BENCHMARK(BM_TweenBuild_10000Sequences)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drev::bench
