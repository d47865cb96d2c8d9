#!/usr/bin/env bash
# The one list of what the project needs from Debian, installed when missing.
#   scripts/deps.sh [--web]   --web: the browser build's too (scripts/web.sh)
set -euo pipefail
web=false
case "${1:-}" in
  "") ;;
  --web) web=true ;;
  *) echo "usage: scripts/deps.sh [--web]" >&2; exit 2 ;;
esac

PACKAGES=(
  g++
  cmake
  ninja-build
  pkg-config
  libsqlite3-dev
  sqlite3
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libbullet-dev
  libcurl4-openssl-dev
  libpugixml-dev
  libstb-dev
  libcpp-httplib-dev
  zlib1g-dev
  clang
  libc++-dev
  libc++abi-dev
  googletest
  clang-format
  libsdl2-dev
  libgl-dev
  libgles-dev
  libfreetype-dev
  fonts-dejavu-core
  xvfb
  xauth
  libgl1-mesa-dri
  openjdk-17-jdk-headless
  # scripts/android-check.sh: the phone library cross-built against a stand-in of the NDK
  clang-19
  lld-19
  llvm-19
  libc6-dev-arm64-cross
  android-liblog-dev
  android-libnativehelper-dev
  android-platform-frameworks-native-headers
  dpkg-dev
  make
  tcl
)
# scripts/web.sh: emscripten (with Debian's JavaScript modules it runs), the browser the tests drive, and Node with
# npm, unless a Node of another origin is there already (one that brings its own npm).
if $web; then
  PACKAGES+=(emscripten node-acorn chromium)
  command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
