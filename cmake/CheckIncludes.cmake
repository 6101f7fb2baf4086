# Fails when a file includes a layer it must not see:
#   engine   -> engine only
#   game     -> engine and game
#   platform -> engine, game and platform
#   lab, app -> everything
# Run as: cmake -DSOURCE_DIR=<repo> [-DSTAMP=<file>] -P CheckIncludes.cmake

set(game_dirs core board session powerups blockers boosters progression store ui audio ads)
set(all_dirs engine ${game_dirs} platform lab app)

function(allowed_for dir out)
  list(FIND game_dirs "${dir}" is_game)
  if(dir STREQUAL "engine")
    set(${out} engine PARENT_SCOPE)
  elseif(NOT is_game EQUAL -1)
    set(${out} engine ${game_dirs} PARENT_SCOPE)
  elseif(dir STREQUAL "platform")
    set(${out} engine ${game_dirs} platform PARENT_SCOPE)
  else()
    set(${out} ${all_dirs} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(errors "")
foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" dir "${rel}")
  allowed_for("${dir}" allowed)
  file(STRINGS "${SOURCE_DIR}/src/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(line MATCHES "SDL" AND NOT dir STREQUAL "platform")
      string(APPEND errors "src/${rel}: only src/platform may include SDL (${target})\n")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" first "${target}")
    list(FIND all_dirs "${first}" is_ours)
    if(is_ours EQUAL -1 OR NOT target MATCHES "/")
      continue()
    endif()
    list(FIND allowed "${first}" ok)
    if(ok EQUAL -1)
      string(APPEND errors "src/${rel}: the ${dir} layer may not include ${target}\n")
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Wrong-way includes:\n${errors}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
