#!/usr/bin/env bash
# The browser build: the game compiled to WebAssembly with Debian's emscripten, against its libraries built from
# Debian's sources, then served on 127.0.0.1 (docs/web.md).
#   1. What is missing installed (scripts/deps.sh --web), and Debian's sources of SDL2, Bullet, FreeType, SQLite
#      and pugixml fetched through an apt configuration of this script's own under build/web/apt/.
#   2. The libraries built by cmake/web-libraries/ with emscripten's toolchain, once for each set of versions.
#   3. The game, target drevmark-web, with warnings as errors; the page's files copied into build/web/site/.
#   4. build/web/site served (app/web/serve.mjs) with tests/scenarios under /scenarios/; or, with --test, the
#      browser tests run against it (tests/web/run.sh); with --build-only, nothing more.
# JOBS caps the parallel jobs (default: all cores).
#   scripts/web.sh [--test | --build-only] [--port PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/web.sh [--test | --build-only] [--port PORT]"
mode=serve
port=0
while [ $# -gt 0 ]; do
  case $1 in
    --test) mode="test" ;;
    --build-only) mode="build" ;;
    --port) port=${2:?--port takes a port number, 0 for any free one}; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
root=$PWD
out=$root/build/web
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Bumped whenever the libraries' build changes in a way their versions and cmake/web-libraries/ do not show.
libraries_format=1
# Debian's emcc runs its JavaScript tools with modules of Debian's (acorn), which a Node of another origin does not
# look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

log() { echo "web: $*"; }
fail() { echo "web: $*" >&2; exit 1; }

bash scripts/deps.sh --web
mkdir -p "$out"

# ---- 1. Debian's sources; what of them no build reads goes, as CI's disk is small.
source scripts/debian-sources.sh
debian_sources_init "$out"
debian_source libsdl2 bullet freetype pugixml sqlite3
debian_sqlite_amalgamation
find "$sqlite" -mindepth 1 -maxdepth 1 ! -name sqlite3.c ! -name sqlite3.h ! -name '*.log' -exec rm -rf {} +
debian_prune libsdl2 test
debian_prune bullet docs test Extras
debian_prune freetype docs ft2docs ft2demos
debian_prune pugixml docs tests
debian_prune sqlite3 test www

# ---- 2. The libraries, made again when a version, emscripten or their build changes.
libraries=$out/libraries
key=$(
  {
    echo "$libraries_format"
    for p in "${!version[@]}"; do echo "$p ${version[$p]}"; done | sort
    emcc --version | head -n 1
    cat cmake/web-libraries/CMakeLists.txt cmake/LibraryManifest.cmake
  } | sha256sum | cut -d' ' -f1
)
if [ "$(cat "$out/key" 2>/dev/null)" != "$key" ]; then
  rm -rf "$libraries"
  echo "$key" >"$out/key"
fi
if [ ! -e "$libraries/.done" ]; then
  log "building SDL2, Bullet, FreeType, SQLite and pugixml for the browser"
  rm -rf "$libraries"
  emcmake cmake -S cmake/web-libraries -B "$libraries" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDREV_SRC_SDL2="${src[libsdl2]}" -DDREV_SRC_BULLET="${src[bullet]}" -DDREV_SRC_FREETYPE="${src[freetype]}" \
    -DDREV_SRC_PUGIXML="${src[pugixml]}" -DDREV_SRC_SQLITE="$sqlite" >"$out/libraries-configure.log" 2>&1 || {
    tail -n 40 "$out/libraries-configure.log" >&2
    fail "configuring the libraries failed ($out/libraries-configure.log)"
  }
  cmake --build "$libraries" -j "$jobs" >"$out/libraries-build.log" 2>&1 || {
    grep -E 'error|undefined' "$out/libraries-build.log" | head -n 40 >&2
    fail "building the libraries failed ($out/libraries-build.log)"
  }
  # The archives and the manifest are what the game's build reads; the objects only take disk.
  find "$libraries" -name '*.o' -delete
  touch "$libraries/.done"
fi

# ---- 3. The game, and the page's files.
game=$out/game
log "building the game for the browser"
emcmake cmake -S . -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDREV_WERROR=ON \
  -DDREV_WEB_LIBRARIES="$libraries" >"$out/configure.log" 2>&1 ||
  { tail -n 40 "$out/configure.log" >&2; fail "configuring the game failed ($out/configure.log)"; }
cmake --build "$game" -j "$jobs" --target drevmark-web >"$out/build.log" 2>&1 || {
  grep -E 'error:|undefined symbol|FAILED' "$out/build.log" | head -n 60 >&2
  fail "the game did not build ($out/build.log)"
}
page=$(find "$game" -name drevmark.html -not -path '*/CMakeFiles/*' -printf '%T@ %p\n' | sort -n | tail -n 1 |
  cut -d' ' -f2-)
[ -n "$page" ] || fail "the target drevmark-web left no drevmark.html under $game"
site=$out/site
rm -rf "$site" && mkdir -p "$site"
for file in "$(dirname "$page")"/drevmark.*; do
  [ -f "$file" ] || continue
  # A hard link where the file system has one: the page's data need not take its disk twice.
  ln -f "$file" "$site/" 2>/dev/null || cp -f "$file" "$site/"
done
for part in html js wasm; do
  [ -e "$site/drevmark.$part" ] || fail "the target drevmark-web left no drevmark.$part beside $page"
done
log "the page: $site ($(du -sh "$site" | cut -f1))"

# ---- 4. Served, or tested.
case $mode in
  build) ;;
  test) bash tests/web/run.sh "$site" ;;
  serve)
    log "serving $site (Ctrl-C stops)"
    exec node app/web/serve.mjs --root "$site" --scenarios tests/scenarios --port "$port"
    ;;
esac
