# The phone build's stand-in toolchain, for scripts/android-check.sh (docs/android.md): Debian's clang and lld
# aimed at aarch64-linux-android24, over the sysroot that script assembles under build/android-check/ (glibc's
# arm64 headers made bionic-like, and stub libraries of what the phone provides). ANDROID is set so the project
# takes its phone branches; DREV_ANDROID_STANDIN makes it link the script's builds of its libraries instead of
# fetching them. Both the libraries' build and the project's read this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ANDROID ON)
set(DREV_ANDROID_STANDIN ON)

if(DEFINED ENV{DREV_ANDROID_CHECK_DIR})
  set(DREV_ANDROID_CHECK_DIR "$ENV{DREV_ANDROID_CHECK_DIR}")
else()
  set(DREV_ANDROID_CHECK_DIR "${CMAKE_CURRENT_LIST_DIR}/../build/android-check")
endif()
set(CMAKE_SYSROOT "${DREV_ANDROID_CHECK_DIR}/sysroot")

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-android24)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-android24)
set(CMAKE_AR llvm-ar-19)
set(CMAKE_RANLIB llvm-ranlib-19)

# The NDK's own flags, less _FORTIFY_SOURCE: glibc's fortified calls are not bionic's.
set(drev_android_flags "-DANDROID -fPIC -ffunction-sections -fdata-sections -funwind-tables -fstack-protector-strong")
set(CMAKE_C_FLAGS_INIT "${drev_android_flags}")
set(CMAKE_CXX_FLAGS_INIT "${drev_android_flags}")
# lld as the NDK uses it: a shared library may leave nothing undefined that the libraries it links do not define.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--no-undefined -Wl,--error-limit=0")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--no-undefined -Wl,--error-limit=0")

set(CMAKE_FIND_ROOT_PATH "${CMAKE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
