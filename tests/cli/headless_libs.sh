#!/usr/bin/env bash
# The game's own program loads none of the window's libraries: a headless run never pays for SDL, OpenGL or
# FreeType. headless_libs.sh GAME
set -euo pipefail
game=$1
window="$(dirname "$game")/drevmark-window"
found=$(ldd "$game" | grep -iE 'libSDL|libGL|libEGL|libfreetype|libX11|libwayland|libasound|libpulse' || true)
if [ -n "$found" ]; then
  echo "$game loads the window's libraries:"
  echo "$found"
  exit 1
fi
# The window's program beside it does link them, so the split is real rather than a missing window.
# (ldd's list is read whole first: `grep -q` stopping at the match would end ldd early, and pipefail would
# take its broken pipe for a failure.)
linked=$(ldd "$window")
grep -q 'libSDL2' <<<"$linked" || { echo "$window does not link SDL2"; exit 1; }
