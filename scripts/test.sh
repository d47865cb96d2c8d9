#!/usr/bin/env bash
# Builds and runs the whole test suite: the sources checked against .clang-format, the game optimised with
# warnings as errors (release, the game alone), every test optimised (default), the phone library cross-built for
# Android and the environments compared between GCC's build and clang's (scripts/android-check.sh), every test
# with AddressSanitizer and UndefinedBehaviorSanitizer (asan), the two builds' autoplay and level layouts
# compared, the unit tests built by clang against libc++ as the phone and the browser build (clang: what links
# Debian's libstdc++-only C++ libraries is left out), the programs that run threads under ThreadSanitizer
# (tsan), and the browser build with its tests in headless Chromium (scripts/web.sh --test). Tests run in
# parallel as builds do; the sanitizer and clang builds link the game's libraries shared, to keep the disk small. The screenshot tests start an Xvfb of their own, so no display is
# needed. JOBS caps the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
echo "== format"
bash scripts/format.sh --check
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
echo "== release"
cmake --preset release -DDREV_WERROR=ON >/dev/null
cmake --build --preset release -j "$jobs" --target drevmark
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    echo "== android: the phone library cross-built, and the environments of GCC's build and clang's"
    bash scripts/android-check.sh --digest-against build/default/tests/environment_digest
  fi
done
echo "== autoplay: default and asan builds"
bash tests/autoplay/same_run.sh build/default/app/drevmark build/asan/app/drevmark 7 build/default/tests/layout_dump \
  build/asan/tests/layout_dump
echo "== clang"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"
echo "== tsan"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
echo "== web: the browser build, and its tests in headless Chromium"
bash scripts/web.sh --test
