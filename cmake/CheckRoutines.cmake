# Fails on a routine awaited in place with a temporary that has a destructor among its arguments, the
# case g++ 12 may destroy twice (docs/engine.md, "Routines"): a string literal turned into a std::string,
# or a string or Ref built in the call. Build it as a named local first:
#     const std::string clip = "Flashing";
#     co_await CompleteRoutine(clip);
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckRoutines.cmake

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h")
set(errors "")
foreach(rel IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${rel}" lines REGEX "co_await")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "co_await [A-Za-z_][A-Za-z0-9_:.>-]*\\([^;]*(\"|std::string\\(|Ref<)")
      string(STRIP "${line}" shown)
      string(APPEND errors "${rel}: a temporary built in the arguments of a routine awaited in place: ${shown}\n")
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Routine rules are broken (name the argument first):\n${errors}")
endif()
