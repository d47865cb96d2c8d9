// Static colliders at rest: a world of 10,000 boxes that stand still, beside an empty world, and the same
// world with one box moving beside a world of that one box alone. And the spells when still shapes have just
// settled: the first frames after the boxes are made, and those after one of them moved once, each in turn
// with the same frames of an empty world.

#include <memory>
#include <vector>

#include "bench/Support.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kBoxes = 10000;
constexpr int kGroupSize = 100;  // boxes sit under group roots, as a built scene's do

// An engine with `count` unit boxes on a grid, 3 units apart, in groups; none of them moves unless told.
class BoxWorld {
public:
    // `settle`: frames run before the world is handed over.
    explicit BoxWorld(int count, int settle = 3) {
        Ref<GameObject> group;
        for (int i = 0; i < count; ++i) {
            if (i % kGroupSize == 0) {
                group = GameObject::Create("group");
                group->transform.SetLocalPosition({0, 0, 3.0f * static_cast<float>(i / kGroupSize)});
            }
            auto box = GameObject::Create("box", group);
            box->transform.SetLocalPosition({3.0f * static_cast<float>(i % kGroupSize), 0.5f, 0});
            box->AddComponent<BoxCollider>();
            if (!first_) first_ = box;
        }
        for (int i = 0; i < settle; ++i) engine_.Frame(kFrame);
    }
    void Frame() { engine_.Frame(kFrame); }
    // Moves the first box once, by a little; it stands still again afterwards.
    void NudgeOne() {
        if (!first_) return;
        const Vec3 at = first_->transform.localPosition();
        first_->transform.SetLocalPosition({at.x + 0.01f, at.y, at.z});
    }
    // Moves the first box to and fro, a little each frame.
    void MoveOne() {
        if (!first_) return;
        const float x = (++moves_ % 2) ? 0.25f : 0.0f;
        first_->transform.SetLocalPosition({x, 0.5f, 0});
    }

private:
    Engine engine_{EngineOptions{}};
    Ref<GameObject> first_;
    int moves_ = 0;
};

// Mean ns per frame of a world of `count` boxes, made for the purpose and gone afterwards.
double MeanFrameNs(int count, bool moveOne) {
    BoxWorld world(count);
    return MeanNs(
        [&] {
            if (moveOne) world.MoveOne();
            world.Frame();
        },
        600, 0.2);
}

// Target: at most 20 µs a frame above the empty world (`us_above_empty`) while nothing moves.
void StaticWorldAtRest(benchmark::State& state) {
    const double emptyNs = MeanFrameNs(0, false);
    BoxWorld world(kBoxes);
    const double ns = TimeEachFrame(
        state, [&] { world.Frame(); }, [](std::int64_t) {});
    ReportAgainst(state, ns, emptyNs, "empty_");
    state.counters["us_above_empty"] = (ns - emptyNs) / 1000;
    state.counters["boxes"] = kBoxes;
}
BENCHMARK(StaticWorldAtRest)->Name("Physics/Static10000_AtRest")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Target: moving one of the 10,000 costs about what moving it costs with no others around: `us_for_one` (this
// world moving one, above it at rest) beside `us_for_one_alone` (one box moving, above the empty world).
void StaticWorldMovingOne(benchmark::State& state) {
    const double emptyNs = MeanFrameNs(0, false);
    const double aloneNs = MeanFrameNs(1, true);
    const double restNs = MeanFrameNs(kBoxes, false);
    BoxWorld world(kBoxes);
    const double ns = TimeEachFrame(
        state, [&] { world.Frame(); }, [&](std::int64_t) { world.MoveOne(); });
    state.counters["moving_us_above_empty"] = (ns - emptyNs) / 1000;
    state.counters["us_for_one"] = (ns - restNs) / 1000;
    state.counters["us_for_one_alone"] = (aloneNs - emptyNs) / 1000;
    state.counters["boxes"] = kBoxes;
}
BENCHMARK(StaticWorldMovingOne)
    ->Name("Physics/MoveOneOf10000StaticBoxes")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

constexpr int kSpellFrames = 150;  // past the settling of still shapes (about a hundred fixed steps by default)

// Total ns of `kSpellFrames` frames of `world`.
double SpellNs(BoxWorld& world) {
    const auto start = Clock::now();
    for (int i = 0; i < kSpellFrames; ++i) world.Frame();
    return NsSince(start);
}

// The counters of a spell's case from its total ns and its empty world's, over every iteration.
void ReportSpell(benchmark::State& state, double ns, double emptyNs, int count) {
    const double frames = static_cast<double>(kSpellFrames) * static_cast<double>(state.iterations());
    ReportAgainst(state, ns / frames, emptyNs / frames, "empty_");
    state.counters["us_above_empty"] = (ns - emptyNs) / frames / 1000;
    state.counters["boxes"] = count;
}

// The frames after a load of `count` still boxes, from the one after the load has settled them (its first three
// frames, untimed: they add the boxes to the broadphase), in turn with the same frames of an empty world (each
// iteration makes both anew): `empty_ratio` to the empty world's frame and `us_above_empty` a frame.
void StaticWorldAfterLoad(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double ns = 0, emptyNs = 0;
    for (auto _ : state) {
        double caseNs = 0;
        {
            BoxWorld world(count);
            caseNs = SpellNs(world);
        }
        state.SetIterationTime(caseNs * 1e-9);
        ns += caseNs;
        BoxWorld empty(0);
        emptyNs += SpellNs(empty);
    }
    ReportSpell(state, ns, emptyNs, count);
}
BENCHMARK(StaticWorldAfterLoad)
    ->Name("Physics/StaticAfterLoad")
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The frames after one of `count` settled still boxes moved once, in turn with as many frames of an empty world
// (made, for each iteration, beside the box world: the engine made last is the current one until it goes).
void StaticWorldAfterOneMoves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BoxWorld world(count);
    for (int i = 0; i < 2 * kSpellFrames; ++i) world.Frame();  // settled past the load's spell
    double ns = 0, emptyNs = 0;
    for (auto _ : state) {
        {
            BoxWorld empty(0);
            emptyNs += SpellNs(empty);
        }
        world.NudgeOne();
        const double caseNs = SpellNs(world);
        state.SetIterationTime(caseNs * 1e-9);
        ns += caseNs;
    }
    ReportSpell(state, ns, emptyNs, count);
}
BENCHMARK(StaticWorldAfterOneMoves)
    ->Name("Physics/StaticAfterOneMoves")
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drev::bench
