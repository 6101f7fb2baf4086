# Writes the build's identity (version, commit, build type, compiler) into OUT, touching it only when it
# changed, so a build from the same commit recompiles nothing. Run at every build by zelk_build_info.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -DBUILD_TYPE=... -DCOMPILER=... -P BuildInfo.cmake
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND head)
    set(commit "${head}")
    # Tracked files changed since the commit: the build is not the commit's.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff --quiet HEAD --
                    RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
if(NOT BUILD_TYPE)
  set(BUILD_TYPE "unspecified")
endif()
set(text "// Written by cmake/BuildInfo.cmake at build time.
#include \"engine/BuildInfo.h\"

namespace Engine {
const char* const BuildInfo::kVersion = \"${VERSION}\";
const char* const BuildInfo::kCommit = \"${commit}\";
const char* const BuildInfo::kType = \"${BUILD_TYPE}, ${COMPILER}\";
} // namespace Engine
")
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
