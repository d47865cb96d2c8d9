// Static colliders at rest: a world of 10,000 boxes that stand still, beside an empty world, and the same
// world with one box moving beside a world of that one box alone.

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
    explicit BoxWorld(int count) {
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
        for (int i = 0; i < 3; ++i) engine_.Frame(kFrame);
    }
    void Frame() { engine_.Frame(kFrame); }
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

}  // namespace
}  // namespace drev::bench
