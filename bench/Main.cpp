// The benchmark binary: Google Benchmark's own command line (--benchmark_filter=..., and so on).

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // Engine log lines would interleave with the results; they are still kept in memory.
    drev::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
