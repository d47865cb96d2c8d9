#!/usr/bin/env bash
# The one list of what the project needs from Debian, installed when missing.
set -euo pipefail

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
