# The browser build's libraries: Debian's sources built once by cmake/web-libraries/ with emscripten's toolchain
# (scripts/web.sh), under the target names the desktop build finds them by. Included when EMSCRIPTEN is set;
# DREV_WEB_LIBRARIES names the folder of that build.
set(DREV_WEB_LIBRARIES "" CACHE PATH "The build of cmake/web-libraries/ (scripts/web.sh makes it)")
set(drev_web_manifest "${DREV_WEB_LIBRARIES}/web-libraries.cmake")
if(NOT DREV_WEB_LIBRARIES OR NOT EXISTS "${drev_web_manifest}")
  message(FATAL_ERROR "DREV_WEB_LIBRARIES is '${DREV_WEB_LIBRARIES}', which holds no web-libraries.cmake: "
                      "scripts/web.sh builds the libraries and names their folder")
endif()
include("${drev_web_manifest}")

include(${CMAKE_CURRENT_LIST_DIR}/LibraryManifest.cmake)
drev_manifest_targets(DREV_WEB SDL2 SDL2::SDL2 BULLET PkgConfig::BULLET FREETYPE Freetype::Freetype
                      SQLITE SQLite::SQLite3 PUGIXML pugixml::pugixml)

# Debian's stb headers, in the libraries' folder of their own: included both as <stb/stb_image.h> and
# <stb_image.h>.
set(STB_INCLUDE_DIR "${DREV_WEB_STB_INCLUDE}")
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::STB INTERFACE "${STB_INCLUDE_DIR}/stb")

# WebGL 2, which emscripten links itself from the flags of the game's link.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
