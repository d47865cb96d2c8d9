# The phone build's libraries: what Debian's packages give the desktop build, fetched at pinned versions (each
# archive checked against its SHA256) and built from source for the ABI being built. Included only when
# ANDROID is set (the NDK's toolchain file): the desktop build never reaches this file and never downloads.
# Each library ends up under the target name the desktop build finds it by, so the rest of the build is one.
enable_language(C)  # SQLite is compiled here
include(FetchContent)
set(BUILD_SHARED_LIBS OFF)
set(FETCHCONTENT_QUIET OFF)

# SDL2: the window, input, audio, the app's events and SDLActivity's native side. Shared, as SDLActivity loads
# libSDL2.so before libmain.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
FetchContent_Declare(SDL2
  URL https://github.com/libsdl-org/SDL/releases/download/release-2.32.10/SDL2-2.32.10.tar.gz
  URL_HASH SHA256=5f5993c530f084535c65a6879e9b26ad441169b3e25d789d83287040a9ca5165)

# Bullet: collision and dynamics only.
foreach(option BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS BUILD_PYBULLET
        BUILD_BULLET3 INSTALL_LIBS INSTALL_CMAKE_FILES USE_GRAPHICAL_BENCHMARK)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
FetchContent_Declare(bullet
  URL https://github.com/bulletphysics/bullet3/archive/refs/tags/3.25.tar.gz
  URL_HASH SHA256=c45afb6399e3f68036ddb641c6bf6f552bf332d5ab6be62f7e6c54eda05ceb77)

# SQLite: the amalgamation, compiled here (it has no build of its own).
FetchContent_Declare(sqlite
  URL https://www.sqlite.org/2024/sqlite-amalgamation-3460100.zip
  URL_HASH SHA256=77823cb110929c2bcb0f5d48e4833b5c59a8a6e40cdea3936b99e199dbbe5784)

FetchContent_Declare(pugixml
  URL https://github.com/zeux/pugixml/releases/download/v1.14/pugixml-1.14.tar.gz
  URL_HASH SHA256=2f10e276870c64b1db6809050a75e11a897a8d7456c4be5c6b2e35a11168a015)

# FreeType without the optional libraries the font does not need.
foreach(option FT_DISABLE_ZLIB FT_DISABLE_BZIP2 FT_DISABLE_PNG FT_DISABLE_HARFBUZZ FT_DISABLE_BROTLI)
  set(${option} ON CACHE BOOL "" FORCE)
endforeach()
FetchContent_Declare(freetype
  URL https://download.savannah.gnu.org/releases/freetype/freetype-2.13.3.tar.xz
  URL_HASH SHA256=0550350666d427c74daeb85d5ac7bb353acba5f76956395995311a9c6f063289)

# curl over Mbed TLS, trusting the system's certificate folder.
set(ENABLE_TESTING OFF CACHE BOOL "" FORCE)
set(ENABLE_PROGRAMS OFF CACHE BOOL "" FORCE)
set(MBEDTLS_FATAL_WARNINGS OFF CACHE BOOL "" FORCE)
FetchContent_Declare(mbedtls
  URL https://github.com/Mbed-TLS/mbedtls/releases/download/mbedtls-3.6.2/mbedtls-3.6.2.tar.bz2
  URL_HASH SHA256=8b54fb9bcf4d5a7078028e0520acddefb7900b3e66fec7f7175bb5b7d85ccdca)
include(${CMAKE_CURRENT_LIST_DIR}/PhoneCurl.cmake)
FetchContent_Declare(curl
  URL https://curl.se/download/curl-8.11.1.tar.xz
  URL_HASH SHA256=c7ca7db48b0909743eaef34250da02c19bc61d4f1dcedd6603f109409536ab56)

# Header-only: stb (the pictures, the screenshot writer) and cpp-httplib (the driver's feed server).
FetchContent_Declare(stb
  URL https://github.com/nothings/stb/archive/b42009b3b9d4ca35bc703f5310eedc74f584be58.tar.gz
  URL_HASH SHA256=13a99ad430e930907f5611325ec384168a958bf7610e63e60e2fd8e7b7379610
  SOURCE_DIR ${CMAKE_BINARY_DIR}/_deps/stb/stb)
FetchContent_Declare(httplib
  URL https://github.com/yhirose/cpp-httplib/archive/refs/tags/v0.18.3.tar.gz
  URL_HASH SHA256=a0567bcd6c3fe5cef1b329b96245119047f876b49e06cc129a36a7a8dffe173e)

FetchContent_MakeAvailable(SDL2 bullet pugixml freetype mbedtls)
# curl finds Mbed TLS by these variables; targets stand in for the files.
set(MBEDTLS_INCLUDE_DIRS ${mbedtls_SOURCE_DIR}/include)
set(MBEDTLS_LIBRARY mbedtls)
set(MBEDX509_LIBRARY mbedx509)
set(MBEDCRYPTO_LIBRARY mbedcrypto)
FetchContent_MakeAvailable(curl)
foreach(headers sqlite stb httplib)
  FetchContent_GetProperties(${headers})
  if(NOT ${headers}_POPULATED)
    FetchContent_Populate(${headers})
  endif()
endforeach()

add_library(drev_sqlite3 STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(drev_sqlite3 SYSTEM PUBLIC ${sqlite_SOURCE_DIR})
add_library(SQLite::SQLite3 ALIAS drev_sqlite3)

add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET INTERFACE ${bullet_SOURCE_DIR}/src)
target_link_libraries(PkgConfig::BULLET INTERFACE BulletDynamics BulletCollision LinearMath)

add_library(Freetype::Freetype ALIAS freetype)

add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::STB INTERFACE ${CMAKE_BINARY_DIR}/_deps/stb/stb)
set(STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/_deps/stb)

add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::HTTPLIB INTERFACE ${httplib_SOURCE_DIR})

# The renderer draws with GLES 3 through EGL, both in the NDK.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
target_link_libraries(OpenGL::GL INTERFACE GLESv3 EGL)
