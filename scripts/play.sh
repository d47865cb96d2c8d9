#!/usr/bin/env bash
# Builds the game and plays it: headless autoplay (the desktop window is not built yet).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target drevmark
exec ./build/release/app/drevmark --headless --autoplay "$@"
