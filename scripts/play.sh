#!/usr/bin/env bash
# Builds the game and plays it: in a window where a display exists, otherwise headless autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target drevmark
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/drevmark "$@"
fi
echo "No display: playing headless autoplay instead of opening the window."
exec ./build/release/app/drevmark --headless --autoplay "$@"
