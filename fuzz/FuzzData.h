// The data folder the targets read the shipped content from: $ZELK_FUZZ_DATA when set (scripts/fuzz-long
// hands its runs a copy, so content landing meanwhile cannot change under a long run), else the source
// tree's.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace ZelkFuzz {

inline std::filesystem::path DataDir() {
    const char* set = std::getenv("ZELK_FUZZ_DATA");
    return set && *set ? std::filesystem::path(set) : std::filesystem::path(ZELK_DATA_DIR);
}

} // namespace ZelkFuzz
