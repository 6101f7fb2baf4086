# Shared settings for the project's own targets.

add_library(zelk_warnings INTERFACE)
target_compile_options(zelk_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

# zelk_sources(VAR dir...) collects the sources of the given folders under src/.
function(zelk_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The layers and what each may include (folders under src/).
include("${CMAKE_CURRENT_LIST_DIR}/ZelkLayers.cmake")

# The source checks: include rules between the layers (CheckIncludes.cmake) and the routine rules
# (CheckRoutines.cmake). Both run before the libraries build, and once at configure time.
function(zelk_include_check)
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp"
       "${PROJECT_SOURCE_DIR}/tests/*.h" "${PROJECT_SOURCE_DIR}/tests/*.cpp")
  set(stamp "${CMAKE_BINARY_DIR}/include-check.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckRoutines.cmake"
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    DEPENDS ${checked} "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/ZelkLayers.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/CheckRoutines.cmake"
    COMMENT "Checking include rules between engine, game, platform and tools, and the routine rules"
    VERBATIM)
  add_custom_target(zelk_include_check ALL DEPENDS "${stamp}")
  # Run the checks once at configure time too, so a broken rule is reported before any build.
  foreach(check CheckIncludes CheckRoutines)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P "${PROJECT_SOURCE_DIR}/cmake/${check}.cmake"
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Source rules are broken (see above)")
    endif()
  endforeach()
endfunction()
