#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zelk {

struct Solution;

// One row of the match-shape table: which power-up a match of some shape leaves behind.
struct Combinations {
    std::int32_t priority = 0; // rows are tried smallest first
    std::string chip;          // chip-type name of the power-up, an entry of the chip catalogue
    bool horizontal = true;    // the match must hold a horizontal line
    bool vertical = true;      // the match must hold a vertical line
    bool square = false;       // the row is for square matches, whatever its other fields say
    std::int32_t minCount = 4; // least chips, for a line row

    bool Matches(const Solution& solution) const;

    // Sorted by priority, as the session keeps the table.
    static void Sort(std::vector<Combinations>& rows);
};

} // namespace Zelk
