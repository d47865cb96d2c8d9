#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to the benchmark binary, for example
# `bash scripts/bench.sh --benchmark_filter=Store` or `--benchmark_format=json`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDREV_BENCH=ON -DDREV_TESTS=OFF >/dev/null
# Building talks on standard error: standard output is the results' alone (--benchmark_format=json parses).
cmake --build build/bench -j "$(nproc 2>/dev/null || echo 2)" --target drev_bench >&2
# The window's draw benchmark needs a display: without one it runs in an Xvfb of its own.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/bench/drev_bench "$@"
fi
exec ./build/bench/bench/drev_bench "$@"
