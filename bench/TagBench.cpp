// Finding every object of one tag: the index should make it cost about the copy of the result, however many
// other objects the scene holds.

#include <string_view>
#include <vector>

#include "bench/Support.h"
#include "engine/loop/Engine.h"

namespace drev::bench {
namespace {

constexpr int kTagged = 50;
constexpr int kGroupSize = 1000;
constexpr std::string_view kTag = "Enemy";
constexpr const char* kOtherTags[] = {"Wall", "Pickup", "Prop"};

// An engine with kTagged objects of kTag spread evenly among `others` objects of other tags.
class TaggedWorld {
public:
    explicit TaggedWorld(int others) {
        const int total = others + kTagged;
        const int stride = total / kTagged;
        int tagged = 0, other = 0;
        Ref<GameObject> group;
        for (int i = 0; i < total; ++i) {
            if (i % kGroupSize == 0) group = GameObject::Create("group");
            Ref<GameObject> o = GameObject::Create("thing", group);
            // Tagging each object as it is made keeps the untagged list short while the scene grows.
            if ((i % stride == 0 && tagged < kTagged) || other == others) {
                o->SetTag(std::string(kTag));
                ++tagged;
            } else {
                o->SetTag(kOtherTags[other % 3]);
                ++other;
            }
        }
        engine_.Frame(1.0 / 60);
        engine_.world().FindAllWithTag(kTag, found_);
        for (GameObject* o : found_) refs_.emplace_back(o);
    }

    World& world() { return engine_.world(); }
    // The objects of kTag, as the finds should return them.
    const std::vector<GameObject*>& found() const { return found_; }
    const std::vector<Ref<GameObject>>& refs() const { return refs_; }

private:
    Engine engine_{EngineOptions{}};
    std::vector<GameObject*> found_;
    std::vector<Ref<GameObject>> refs_;
};

// Baseline of the reused-vector find: the result copied into a vector that already has the room.
void CopyPointers(const std::vector<GameObject*>& from, std::vector<GameObject*>& to) {
    to = from;
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// Baseline of the find that returns references: a fresh vector of the same references, dropped again.
void CopyRefs(const std::vector<Ref<GameObject>>& from) {
    std::vector<Ref<GameObject>> to = from;
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

void BaselineCopyPointers(benchmark::State& state) {
    TaggedWorld world(0);
    std::vector<GameObject*> to;
    to.reserve(kTagged);
    for (auto _ : state) CopyPointers(world.found(), to);
}
BENCHMARK(BaselineCopyPointers)->Name("Baseline/CopyPointerVector")->Arg(kTagged)->ArgName("elements");

void BaselineCopyRefs(benchmark::State& state) {
    TaggedWorld world(0);
    for (auto _ : state) CopyRefs(world.refs());
}
BENCHMARK(BaselineCopyRefs)->Name("Baseline/CopyRefVector")->Arg(kTagged)->ArgName("elements");

// Target: at most 150 ns over the copy, whatever the number of other objects.
void FindAllWithTagReused(benchmark::State& state) {
    TaggedWorld world(static_cast<int>(state.range(0)));
    if (world.found().size() != kTagged) {
        state.SkipWithError("the world does not hold the tagged objects");
        return;
    }
    std::vector<GameObject*> copy;
    copy.reserve(kTagged);
    const double base = MeanNs([&] { CopyPointers(world.found(), copy); }, state.max_iterations);

    std::vector<GameObject*> out;
    out.reserve(kTagged);
    World& w = world.world();
    LoopTimer timer(state);
    for (auto _ : state) {
        out.clear();
        w.FindAllWithTag(kTag, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double ns = timer.Ns();
    if (out != world.found()) state.SkipWithError("the find returned other objects");

    ReportAgainst(state, ns, base);
    state.counters["over_copy_ns"] = ns - base;
}
BENCHMARK(FindAllWithTagReused)
    ->Name("Tag/FindAllWithTag_ReusedVector")
    ->Arg(1000)
    ->Arg(9950)
    ->Arg(100000)
    ->ArgName("others");

// Target: at most 2x the reused-vector find over the same world (`vs_reused`), the two timed in turn, a batch
// of each per iteration, so that both see the same state of a shared machine; an iteration's time is its batch
// of this find. Also shown against both copies, since this one returns a fresh vector of references.
void FindGameObjectsWithTag(benchmark::State& state) {
    constexpr int kBatch = 32;
    TaggedWorld world(static_cast<int>(state.range(0)));
    if (world.found().size() != kTagged) {
        state.SkipWithError("the world does not hold the tagged objects");
        return;
    }
    std::vector<GameObject*> copy;
    copy.reserve(kTagged);
    const double pointerBase = MeanNs([&] { CopyPointers(world.found(), copy); }, state.max_iterations);
    const double refBase = MeanNs([&] { CopyRefs(world.refs()); }, state.max_iterations);

    std::vector<GameObject*> reused;
    reused.reserve(kTagged);
    std::size_t size = 0;
    double freshNs = 0, reusedNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            reused.clear();
            CurrentWorld().FindAllWithTag(kTag, reused);  // as a per-frame caller writes it (EnemyLeft)
            benchmark::DoNotOptimize(reused.data());
            benchmark::ClobberMemory();
        }
        reusedNs += NsSince(start);
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            std::vector<Ref<GameObject>> out = GameObject::FindGameObjectsWithTag(kTag);
            size = out.size();
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        const double ns = NsSince(start);
        freshNs += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    if (size != kTagged || reused != world.found()) state.SkipWithError("the find returned other objects");

    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double ns = calls > 0 ? freshNs / calls : 0;
    state.counters["ns_per_call"] = ns;
    state.counters["reused_ns"] = calls > 0 ? reusedNs / calls : 0;
    state.counters["vs_reused"] = reusedNs > 0 ? freshNs / reusedNs : 0;
    ReportAgainst(state, ns, pointerBase);
    state.counters["over_copy_ns"] = ns - pointerBase;
    ReportAgainst(state, ns, refBase, "ref_");
    state.counters["over_ref_copy_ns"] = ns - refBase;
}
BENCHMARK(FindGameObjectsWithTag)
    ->Name("Tag/FindGameObjectsWithTag_Refs")
    ->UseManualTime()
    ->Arg(1000)
    ->Arg(9950)
    ->Arg(100000)
    ->ArgName("others");

}  // namespace
}  // namespace drev::bench
