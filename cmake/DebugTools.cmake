# The debug panel's actions hand out goods, open every level and erase the player's store: they belong
# to development builds only. A build has them when, and only when, its build type is Debug (the dev and
# asan presets); every other build type, and a build with none given, has no debug actions and no F1
# overlay. There is no switch to turn them on elsewhere, so a package made from any optimised build cannot
# carry them.

# zelk_debug_tools(BUILD_TYPE OUT): OUT is ON for a build type that has the debug tools, OFF otherwise.
function(zelk_debug_tools build_type out)
  if(build_type STREQUAL "Debug")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()
