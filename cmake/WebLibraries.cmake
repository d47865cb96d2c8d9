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

foreach(library SDL2 BULLET FREETYPE SQLITE PUGIXML)
  add_library(drev_web_${library} INTERFACE IMPORTED GLOBAL)
  set_target_properties(drev_web_${library} PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES "${DREV_WEB_${library}_INCLUDE}"
                        INTERFACE_LINK_LIBRARIES "${DREV_WEB_${library}_LIBRARIES}")
endforeach()
add_library(SDL2::SDL2 ALIAS drev_web_SDL2)
add_library(PkgConfig::BULLET ALIAS drev_web_BULLET)
add_library(Freetype::Freetype ALIAS drev_web_FREETYPE)
add_library(SQLite::SQLite3 ALIAS drev_web_SQLITE)
add_library(pugixml::pugixml ALIAS drev_web_PUGIXML)

# Debian's stb headers, in the libraries' folder of their own: included both as <stb/stb_image.h> and
# <stb_image.h>.
set(STB_INCLUDE_DIR "${DREV_WEB_STB_INCLUDE}")
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::STB INTERFACE "${STB_INCLUDE_DIR}/stb")

# WebGL 2, which emscripten links itself from the flags of the game's link.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
