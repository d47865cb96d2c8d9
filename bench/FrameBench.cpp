// The cost of one frame's Update pass against the plainest loop that could do the same calls.

#include <cstdint>
#include <vector>

#include "bench/Support.h"
#include "engine/core/TypeImpl.h"
#include "engine/loop/Engine.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kBehaviours = 10000;
constexpr int kGroupSize = 100;  // objects sit under group roots, as a built scene's do

constexpr const char* kTickerNames[] = {"BenchTickerA", "BenchTickerB", "BenchTickerC", "BenchTickerD"};

// As cheap as an Update gets while doing work the optimiser has to keep: a volatile counter, stepped by a
// constant of its own type, so the four types cannot be folded into one.
template <int Index>
class Ticker : public Behaviour {
public:
    static constexpr const char* kTypeName = kTickerNames[Index];
    void Update() override { count_ = count_ + (2 * Index + 1); }
    std::uint64_t count() const { return count_; }

private:
    volatile std::uint64_t count_ = 0;
};

// An engine with `count` tickers of the four types in turn, one per object, all started.
class TickerWorld {
public:
    explicit TickerWorld(int count) {
        Ref<GameObject> group;
        for (int i = 0; i < count; ++i) {
            if (i % kGroupSize == 0) group = GameObject::Create("group");
            Ref<GameObject> o = GameObject::Create("ticker", group);
            switch (i % 4) {
                case 0: behaviours_.push_back(o->AddComponent<Ticker<0>>().get()); break;
                case 1: behaviours_.push_back(o->AddComponent<Ticker<1>>().get()); break;
                case 2: behaviours_.push_back(o->AddComponent<Ticker<2>>().get()); break;
                default: behaviours_.push_back(o->AddComponent<Ticker<3>>().get()); break;
            }
        }
        engine_.Frame(kFrame);  // their creates run; from now on every frame updates them all
    }

    Engine& engine() { return engine_; }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    Engine engine_{EngineOptions{}};
    std::vector<Behaviour*> behaviours_;
};

// The same calls without an engine around them: one virtual Update per behaviour, in the frame's order.
void PlainLoop(const std::vector<Behaviour*>& list) {
    for (auto* b : list) b->Update();
}

void FrameEmpty(benchmark::State& state) {
    Engine engine{EngineOptions{}};
    engine.Frame(kFrame);
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(FrameEmpty)->Name("Frame/Empty");

void BaselineVirtualLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TickerWorld world(count);
    LoopTimer timer(state);
    for (auto _ : state) {
        PlainLoop(world.behaviours());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_call"] = timer.Ns() / count;
}
BENCHMARK(BaselineVirtualLoop)->Name("Baseline/VirtualUpdateLoop")->Arg(kBehaviours)->ArgName("behaviours");

// Target: the frame within 3x of the plain loop over the same objects.
void FrameBehaviours(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TickerWorld world(count);
    const double base = MeanNs(
        [&] {
            PlainLoop(world.behaviours());
            benchmark::ClobberMemory();
        },
        state.max_iterations);
    LoopTimer timer(state);
    for (auto _ : state) world.engine().Frame(kFrame);
    const double ns = timer.Ns();
    ReportAgainst(state, ns, base);
    state.counters["ns_per_behaviour"] = ns / count;
}
BENCHMARK(FrameBehaviours)->Name("Frame/MixedBehaviours")->Arg(kBehaviours)->ArgName("behaviours");

}  // namespace
}  // namespace drev::bench
