# Fails when a file includes a folder it must not see. The layers and what each may include are in
# ZelkLayers.cmake. The play folders call the services of the screens (sounds, the profile, pages) through
# `Class::main`: they may include only the small headers of those services, listed in `service_headers`
# below. A service header stays small: it includes only engine, core and other service headers, so calling a
# service never pulls in its screens. A new service header is added to the list here. Registration headers
# (`<folder>/<Name>Components.h`) are no exception: only the game folder, which registers every module,
# and the tools above it include them.
# Run as: cmake -DSOURCE_DIR=<repo> [-DSTAMP=<file>] -P CheckIncludes.cmake

include("${CMAKE_CURRENT_LIST_DIR}/ZelkLayers.cmake")
set(core_dirs ${ZELK_CORE_DIRS})
set(play_dirs ${ZELK_PLAY_DIRS})
set(screen_dirs ${ZELK_SCREEN_DIRS})
set(start_dirs ${ZELK_START_DIRS})
set(game_dirs ${ZELK_GAME_DIRS})
set(all_dirs ${ZELK_ALL_DIRS})

set(service_headers
    audio/AudioAssistant.h
    boosters/SUBoosterButton.h
    progression/LevelMap.h
    progression/MapPiece.h
    progression/ProfileAssistant.h
    progression/UserProfile.h
    progression/UserProfileUtils.h
    store/ItemCounter.h
    ui/CPanel.h
    ui/LocalizationAssistant.h
    ui/Page.h
    ui/PhraseDocument.h
    ui/UIAssistant.h)

function(is_service_header target out)
  list(FIND service_headers "${target}" listed)
  if(NOT listed EQUAL -1)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The folders `dir` may include freely, and a name for its layer in messages.
function(allowed_for dir out layer)
  list(FIND core_dirs "${dir}" is_core)
  list(FIND play_dirs "${dir}" is_play)
  list(FIND screen_dirs "${dir}" is_screen)
  list(FIND start_dirs "${dir}" is_start)
  if(dir STREQUAL "engine")
    set(${out} engine PARENT_SCOPE)
    set(${layer} "engine" PARENT_SCOPE)
  elseif(NOT is_core EQUAL -1)
    set(${out} engine ${core_dirs} PARENT_SCOPE)
    set(${layer} "core" PARENT_SCOPE)
  elseif(NOT is_play EQUAL -1)
    set(${out} engine ${core_dirs} ${play_dirs} PARENT_SCOPE)
    set(${layer} "play" PARENT_SCOPE)
  elseif(NOT is_screen EQUAL -1)
    set(${out} engine ${core_dirs} ${play_dirs} ${screen_dirs} PARENT_SCOPE)
    set(${layer} "screens and goods" PARENT_SCOPE)
  elseif(NOT is_start EQUAL -1)
    set(${out} engine ${game_dirs} PARENT_SCOPE)
    set(${layer} "game" PARENT_SCOPE)
  elseif(dir STREQUAL "platform")
    set(${out} engine ${game_dirs} platform PARENT_SCOPE)
    set(${layer} "platform" PARENT_SCOPE)
  else()
    set(${out} ${all_dirs} PARENT_SCOPE)
    set(${layer} "tools" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(errors "")
foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" dir "${rel}")
  allowed_for("${dir}" allowed layer)
  is_service_header("${rel}" rel_is_service)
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
    is_service_header("${target}" target_is_service)
    if(rel_is_service AND NOT dir STREQUAL "engine")
      # A service header's own includes: engine, core and other service headers only.
      if(NOT first STREQUAL "engine" AND NOT first STREQUAL "core" AND NOT target_is_service)
        string(APPEND errors
               "src/${rel}: a service header includes only engine, core and other service headers, "
               "not ${target}\n")
      endif()
      continue()
    endif()
    if(first STREQUAL dir)
      continue()
    endif()
    list(FIND allowed "${first}" ok)
    if(NOT ok EQUAL -1)
      continue()
    endif()
    list(FIND screen_dirs "${first}" target_is_screen)
    list(FIND start_dirs "${first}" target_is_start)
    if(NOT target_is_start EQUAL -1)
      string(APPEND errors
             "src/${rel}: the ${layer} layer (${dir}) may not include ${target}; the game folder starts the "
             "game and sits above every other game folder, which never reach up into it\n")
      continue()
    endif()
    if(layer STREQUAL "play" AND NOT target_is_screen EQUAL -1 AND target_is_service)
      continue()
    endif()
    if(layer STREQUAL "play" AND NOT target_is_screen EQUAL -1)
      string(APPEND errors
             "src/${rel}: the play folder ${dir} may not include ${target}; play folders reach the ${first} "
             "folder only through its service headers (the list in cmake/CheckIncludes.cmake)\n")
    elseif(dir STREQUAL "core")
      string(APPEND errors
             "src/${rel}: core is the bottom of the game and includes only engine and core headers, "
             "not ${target}\n")
    else()
      string(APPEND errors "src/${rel}: the ${layer} layer (${dir}) may not include ${target}\n")
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Wrong-way includes:\n${errors}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
