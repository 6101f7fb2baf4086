#pragma once

#include "core/CellTable.h"
#include "core/LevelProfile.h"
#include "core/SlotSettings.h"
#include "core/int2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zelk {

// One attempt's private copy of a level, with every cell's starting colour decided and a fresh colour mask
// (the board service hands it to SessionAssistant::colorMask). Built from LevelProfile::main->GetClone();
// the profile itself is never touched.
class Field {
public:
    explicit Field(const LevelProfile& profile);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colorCount = 0;
    CellTable<SlotSettings> slots; // clones of the profile's cells; the first of a position wins
    std::vector<int2> wall_horizontal;
    std::vector<int2> wall_vertical;
    // The mask chosen for this attempt, as handed to the session.
    std::array<int, 6> colorMask{0, 1, 2, 3, 4, 5};

    SlotSettings* GetSlot(int2 pos) { return slots.Find(pos); }
    const SlotSettings* GetSlot(int2 pos) const { return slots.Find(pos); }
    SlotSettings* GetSlot(std::int32_t x, std::int32_t y) { return GetSlot(int2(x, y)); }
    const SlotSettings* GetSlot(std::int32_t x, std::int32_t y) const { return GetSlot(int2(x, y)); }

    // A designed colour (1-based) for the cell that none of its four straight neighbours has yet, when
    // there is one; else any of the level's colours.
    std::int32_t NewRandomChip(int2 coord) const;

private:
    void GenerateColors();
};

} // namespace Zelk
