# The browser build (emscripten): the libraries the game uses, as scripts/web builds them from Debian's
# sources into ZELK_WEB_DEPS (SDL2 with SDL_ttf, SDL_mixer and SDL_image, FreeType, pugixml), plus the
# header-only ones (JSON, fmt, spdlog, CLI11) copied there. No SQLite: in a browser the player's store
# lives in IndexedDB (src/platform/web/WebStore.h).

set(ZELK_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (scripts/web makes it)")
if(NOT ZELK_WEB_DEPS OR NOT EXISTS "${ZELK_WEB_DEPS}/include/nlohmann/json.hpp")
  message(FATAL_ERROR "The web build wants ZELK_WEB_DEPS, the prefix of its libraries: run scripts/web")
endif()
list(APPEND CMAKE_PREFIX_PATH "${ZELK_WEB_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${ZELK_WEB_DEPS}")

set(ZELK_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(ZELK_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# This toolchain's standard library keeps coroutines under their experimental name (cmake/web/include).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/include")
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/include/ZelkWebCompat.h")
# The game reports broken content by exceptions, so they are caught here as on the desktop.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(zelk_web_headers INTERFACE)
target_include_directories(zelk_web_headers SYSTEM INTERFACE "${ZELK_WEB_DEPS}/include")

add_library(nlohmann_json::nlohmann_json ALIAS zelk_web_headers)
add_library(CLI11::CLI11 ALIAS zelk_web_headers)
add_library(zelk_web_fmt INTERFACE)
target_link_libraries(zelk_web_fmt INTERFACE zelk_web_headers)
target_compile_definitions(zelk_web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS zelk_web_fmt)
add_library(zelk_web_spdlog INTERFACE)
target_link_libraries(zelk_web_spdlog INTERFACE zelk_web_fmt)
target_compile_definitions(zelk_web_spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
add_library(spdlog::spdlog ALIAS zelk_web_spdlog)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

find_package(pugixml CONFIG REQUIRED)
# Ours, not the toolchain's own package file (which points at a port it cannot fetch).
find_package(SDL2 CONFIG REQUIRED PATHS "${ZELK_WEB_DEPS}/lib/cmake/SDL2" NO_DEFAULT_PATH)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# Built with its own PNG reader (stb_image), SDL_image's package file still asks for libpng's target.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
add_library(zelk_web_sdl INTERFACE)
target_link_libraries(zelk_web_sdl INTERFACE SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
                                             SDL2_image::SDL2_image-static SDL2::SDL2-static)
