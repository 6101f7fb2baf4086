# The fuzz build (preset `fuzz`): every library is compiled with libFuzzer's coverage, so a target sees
# the edges of the readers it drives, not only its own file.
#
# clang 14 cannot emit coverage tables for some coroutine bodies ("Cannot represent a difference across
# sections", with the integrated assembler and the system one alike); the files below are compiled
# without coverage. None of them reads outside input. A new file that fails the same way goes on this
# list.
set(ZELK_FUZZ_UNINSTRUMENTED
  engine/Routine.cpp
  core/Utils.cpp
  game/GameStart.cpp
  boosters/BoosterButton.cpp
  boosters/BoosterShake.cpp
  boosters/IBoosterLogic.cpp)

function(zelk_fuzz_instrumentation)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endfunction()

function(zelk_fuzz_leave_out)
  set(files)
  foreach(file IN LISTS ZELK_FUZZ_UNINSTRUMENTED)
    list(APPEND files "${PROJECT_SOURCE_DIR}/src/${file}")
  endforeach()
  set_source_files_properties(${files} DIRECTORY "${PROJECT_SOURCE_DIR}/src"
                              PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
endfunction()
