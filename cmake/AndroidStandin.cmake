# The phone build's libraries in scripts/android-check.sh: Debian's versions of what
# cmake/AndroidDependencies.cmake fetches, built once by cmake/android-standin/ with the stand-in toolchain, under
# the same target names. Included instead of that file when the toolchain sets DREV_ANDROID_STANDIN.
set(drev_standin_manifest "${DREV_ANDROID_CHECK_DIR}/libraries/standin-libraries.cmake")
if(NOT EXISTS "${drev_standin_manifest}")
  message(FATAL_ERROR "${drev_standin_manifest} is missing: scripts/android-check.sh builds it")
endif()
include("${drev_standin_manifest}")
set(drev_standin_lib "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-android/24")

# SDL2: its headers, and a stub of the libSDL2.so that SDLActivity loads before libmain.so.
add_library(SDL2::SDL2 SHARED IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${drev_standin_lib}/libSDL2.so"
                      INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SYSROOT}/usr/include/SDL2")

include(${CMAKE_CURRENT_LIST_DIR}/LibraryManifest.cmake)
drev_manifest_targets(DREV_STANDIN BULLET PkgConfig::BULLET FREETYPE Freetype::Freetype CURL CURL::libcurl
                      SQLITE SQLite::SQLite3 PUGIXML pugixml::pugixml)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)

# Header-only, in the sysroot: Debian's stb headers, as the desktop build uses them, and cpp-httplib's header from
# Debian's source (its binary package makes a library of it).
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::STB INTERFACE "${CMAKE_SYSROOT}/usr/include/stb")
set(STB_INCLUDE_DIR "${CMAKE_SYSROOT}/usr/include")
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)

# GLES 3 through EGL, as the NDK has them.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
target_link_libraries(OpenGL::GL INTERFACE GLESv3 EGL)
