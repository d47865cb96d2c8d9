#!/usr/bin/env bash
# Builds and runs the whole test suite: once optimised, once with sanitizers. The screenshot tests start an
# Xvfb of their own, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
