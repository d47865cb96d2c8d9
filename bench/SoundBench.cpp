// The window's mixer filling one device callback (512 stereo frames) with every voice busy, beside the same
// callback with one voice, and the clips' synthesis: an ambient loop beside a shot. Mixing must allocate
// nothing: it runs on the audio thread.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/window/Sound.h"
#include "bench/Allocations.h"
#include "bench/Support.h"
#include "sound/ClipSynth.h"
#include "sound/Mixer.h"

namespace drev::bench {
namespace {

constexpr int kFrames = 512;

void BM_MixFullMixer(benchmark::State& state) {
    const std::vector<float> shot = sound::SynthesiseClip("shot-rifle", sound::kSampleRate);
    const std::vector<float> ambient = sound::SynthesiseClip("ambient-harbour", sound::kSampleRate);
    std::vector<float> out(kFrames * 2);
    // Loops never end, so a full mixer stays full however long the case runs; one is the ambient, the rest
    // stand for the shots and steps of a fight.
    sound::Mixer one, full;
    one.Start(ambient, {}, 1);
    full.Start(ambient, {}, 1);
    for (std::uint64_t k = 2; k <= sound::Mixer::kVoices; ++k)
        full.Start(shot, {0.5f, static_cast<float>(k % 5) / 2 - 1}, k);
    const double baseline = MeanNs(
        [&] {
            one.Mix(out.data(), kFrames, 2);
            benchmark::DoNotOptimize(out.data());
        },
        200);
    const std::uint64_t allocsBefore = Allocations();
    LoopTimer timer(state);
    for (auto _ : state) {
        full.Mix(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
    const double ns = timer.Ns();
    const auto calls = static_cast<double>(state.iterations());
    state.counters["allocs_per_callback"] = calls > 0 ? static_cast<double>(Allocations() - allocsBefore) / calls : 0;
    state.counters["voices"] = static_cast<double>(full.voices());
    ReportAgainst(state, ns, baseline);
}
BENCHMARK(BM_MixFullMixer)->Unit(benchmark::kMicrosecond);

// An environment's loop is made once when the level shows it; a shot when first fired.
void BM_SynthesiseAmbient(benchmark::State& state) {
    const double baseline = MeanNs(
        [] { benchmark::DoNotOptimize(sound::SynthesiseClip("shot-rifle", sound::kSampleRate)); }, 5);
    LoopTimer timer(state);
    for (auto _ : state) benchmark::DoNotOptimize(sound::SynthesiseClip("ambient-forest", sound::kSampleRate));
    ReportAgainst(state, timer.Ns(), baseline);
}
BENCHMARK(BM_SynthesiseAmbient)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drev::bench
