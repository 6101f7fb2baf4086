// The data folder the targets read the shipped content from: $ZELK_FUZZ_DATA when set (scripts/fuzz-long
// hands its runs a copy, so content landing meanwhile cannot change under a long run), else the source
// tree's; and that content, loaded once for the targets that check their input against it.
#pragma once

#include "core/GameData.h"
#include "engine/Content.h"
#include "game/GameStart.h"

#include <cstdlib>
#include <filesystem>

namespace ZelkFuzz {

inline std::filesystem::path DataDir() {
    const char* set = std::getenv("ZELK_FUZZ_DATA");
    return set && *set ? std::filesystem::path(set) : std::filesystem::path(ZELK_DATA_DIR);
}

// Every component of the game registered, the game's tables and the shipped content read, once per run.
inline const Engine::Content& ShippedContent() {
    static const Engine::Content& content = Zelk::GameStart::LoadContent(DataDir());
    return content;
}

} // namespace ZelkFuzz
