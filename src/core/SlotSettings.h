#pragma once

#include "core/Side.h"
#include "core/int2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zelk {

// One cell of a level as authored. Cells without a record do not exist.
struct SlotSettings {
    int2 position{0, 0};
    Side gravity = Side::Bottom;
    bool generator = false;
    int2 teleport = int2::Null; // destination of this cell's teleport; Null for none
    std::string chip;           // chip kind placed here at the start; empty for no chip
    std::int32_t color_id = 0;  // 1 … 6 a designed colour, 0 a random one
    std::int32_t jelly_level = 0;
    std::string jam;
    std::string block_type; // empty for no blocker
    std::int32_t block_level = 0;
    // Free markers; the game reads only "SugarDrop", an exit for sugar drops.
    std::vector<std::string> tags;

    SlotSettings() = default;
    SlotSettings(std::int32_t x, std::int32_t y) : position(x, y) {}
    explicit SlotSettings(int2 position_) : position(position_) {}

    // Nothing writes a record's tags after loading, so a copy of them serves every reader of a shared list
    // and keeps the level registry out of reach of a game in progress.
    SlotSettings GetClone() const { return *this; }
};

} // namespace Zelk
