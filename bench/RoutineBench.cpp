// Routines waiting on game time: what a frame pays for those not yet due, and for each one it resumes.

#include <cstdint>
#include <vector>

#include "bench/Support.h"
#include "engine/core/TypeImpl.h"
#include "engine/loop/Engine.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kRoutines = 10000;
constexpr int kGroupSize = 100;

// Owns routines and nothing else: no hook of its own, so a frame never visits it outside its routines.
class Sleeper : public Behaviour {
public:
    static constexpr const char* kTypeName = "BenchSleeper";

    Routine SleepOnce(double seconds) {
        co_await WaitForSeconds{seconds};
        ++wakes;
    }
    Routine Lap(double seconds) {
        for (;;) {
            co_await WaitForSeconds{seconds};
            ++laps;
        }
    }

    std::uint64_t wakes = 0;
    std::uint64_t laps = 0;
};

// An engine with `count` sleepers, one per object, no routine started yet.
class SleeperWorld {
public:
    explicit SleeperWorld(int count) {
        Ref<GameObject> group;
        for (int i = 0; i < count; ++i) {
            if (i % kGroupSize == 0) group = GameObject::Create("group");
            sleepers_.push_back(GameObject::Create("sleeper", group)->AddComponent<Sleeper>().get());
        }
        engine_.Frame(kFrame);
    }

    Engine& engine() { return engine_; }
    const std::vector<Sleeper*>& sleepers() const { return sleepers_; }

    // The frame of this same world while it runs no routine: the baseline of both cases below.
    double FrameNs(std::int64_t minCalls) {
        return MeanNs([&] { engine_.Frame(kFrame); }, minCalls);
    }

    std::uint64_t Wakes() const {
        std::uint64_t n = 0;
        for (auto* s : sleepers_) n += s->wakes;
        return n;
    }
    std::uint64_t Laps() const {
        std::uint64_t n = 0;
        for (auto* s : sleepers_) n += s->laps;
        return n;
    }

private:
    Engine engine_{EngineOptions{}};
    std::vector<Sleeper*> sleepers_;
};

// The baseline row on its own: the same world's frame with no routine.
void BaselineFrameNoRoutines(benchmark::State& state) {
    SleeperWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.engine().Frame(kFrame);
}
BENCHMARK(BaselineFrameNoRoutines)->Name("Baseline/FrameNoRoutines")->Arg(kRoutines)->ArgName("sleepers");

// Target: at most 5 ns of frame per waiting routine; a frame should not touch a routine that is not due.
void RoutinesWaiting(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    SleeperWorld world(count);
    const double base = world.FrameNs(state.max_iterations);
    for (auto* s : world.sleepers()) s->StartCoroutine(s->SleepOnce(1e6));
    world.engine().Frame(kFrame);

    LoopTimer timer(state);
    for (auto _ : state) world.engine().Frame(kFrame);
    const double ns = timer.Ns();
    if (world.Wakes() != 0) state.SkipWithError("a routine came due");

    ReportAgainst(state, ns, base);
    state.counters["ns_per_routine"] = ns / count;
    state.counters["extra_ns_per_routine"] = (ns - base) / count;
}
BENCHMARK(RoutinesWaiting)->Name("Routines/WaitingNotDue")->Arg(kRoutines)->ArgName("routines");

// Target: at most 200 ns per resumed routine. Every frame is longer than the wait, so every routine is
// due in every frame and waits again.
void RoutinesResumed(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    SleeperWorld world(count);
    const double base = world.FrameNs(state.max_iterations);
    for (auto* s : world.sleepers()) s->StartCoroutine(s->Lap(0.01));
    world.engine().Frame(kFrame);
    const std::uint64_t lapsBefore = world.Laps();

    LoopTimer timer(state);
    for (auto _ : state) world.engine().Frame(kFrame);
    const double ns = timer.Ns();
    const std::uint64_t expected = static_cast<std::uint64_t>(state.iterations()) * static_cast<std::uint64_t>(count);
    if (world.Laps() - lapsBefore != expected) state.SkipWithError("not every routine was resumed every frame");

    ReportAgainst(state, ns, base);
    state.counters["ns_per_resumed"] = (ns - base) / count;
}
BENCHMARK(RoutinesResumed)->Name("Routines/ResumedEveryFrame")->Arg(kRoutines)->ArgName("routines");

}  // namespace
}  // namespace drev::bench
