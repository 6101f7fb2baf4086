#pragma once

#include <cstdint>

namespace Zelk {

// A direction on the grid. The values are stored in level data and must never change.
enum class Side : std::int32_t {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

} // namespace Zelk
