#pragma once

// Helpers shared by the benchmarks: the baseline beside each measured case, and scratch files.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace drev::bench {

using Clock = std::chrono::steady_clock;

inline double NsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Mean nanoseconds per call of `op`: at least `minCalls` calls and at least `minSeconds` of them. Each case
// measures its baseline this way right before its own loop, in the same process and state, so the ratio
// it reports compares like with like.
template <class Op>
double MeanNs(Op&& op, std::int64_t minCalls, double minSeconds = 0.05) {
    std::int64_t calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        op();
        ++calls;
        if ((calls & 15) == 0) elapsed = NsSince(start);  // the clock is read now and then, not per call
    } while (calls < minCalls || elapsed < minSeconds * 1e9);
    return NsSince(start) / static_cast<double>(calls);
}

// Times the case's own loop with the same clock as its baseline: construct before `for (auto _ : state)`,
// call Ns() after it.
class LoopTimer {
public:
    explicit LoopTimer(const benchmark::State& state) : state_(state), start_(Clock::now()) {}
    double Ns() const {
        const auto n = static_cast<double>(state_.iterations());
        return n > 0 ? NsSince(start_) / n : 0;
    }

private:
    const benchmark::State& state_;
    Clock::time_point start_;
};

// For cases on manual time: times `frame` once per iteration and reports it as the iteration's time, while
// `before(n)` (given the number of frames timed so far) runs outside the measured time. The mean ns per frame.
template <class Frame, class Before>
double TimeEachFrame(benchmark::State& state, Frame&& frame, Before&& before) {
    double total = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        before(frames);
        const auto start = Clock::now();
        frame();
        const double ns = NsSince(start);
        state.SetIterationTime(ns * 1e-9);
        total += ns;
        ++frames;
    }
    return frames ? total / static_cast<double>(frames) : 0;
}

// One timed frame of the case, reported as the iteration's time, then one of its baseline, each added to its
// sum: the two run in turn, so a slow spell of the machine falls on both.
template <class Frame, class Baseline>
void TimeInTurn(benchmark::State& state, Frame&& frame, Baseline&& baseline, double& frameNs, double& baselineNs) {
    auto start = Clock::now();
    frame();
    const double ns = NsSince(start);
    state.SetIterationTime(ns * 1e-9);
    frameNs += ns;
    start = Clock::now();
    baseline();
    baselineNs += NsSince(start);
}

// The counters every paired case shows: its baseline's time per call (`base_ns`) and how many times that
// the case takes (`ratio`). `prefix` names a second baseline of the same case.
inline void ReportAgainst(benchmark::State& state, double caseNs, double baselineNs, const std::string& prefix = "") {
    state.counters[prefix + "base_ns"] = baselineNs;
    state.counters[prefix + "ratio"] = baselineNs > 0 ? caseNs / baselineNs : 0;
}

// A database path under /tmp that no other run uses; removed with its side files (and the store's commit
// record) when this goes.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& what) {
        static std::atomic<int> next{0};
        path_ = std::filesystem::temp_directory_path() /
                ("drev-bench-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + "-" + what + ".db");
        Remove();
    }
    ~ScratchFile() { Remove(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void Remove() const {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".commits"})
            std::filesystem::remove(path_.string() + suffix, ec);
    }
    std::filesystem::path path_;
};

}  // namespace drev::bench
