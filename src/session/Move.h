#pragma once

#include "core/int2.h"
#include "session/Solution.h"

#include <cstdint>
#include <optional>

namespace Zelk {

// One swap the player could make, rated by what it would destroy. Like a Solution it points at chips and
// is used within the frame it was found in.
struct Move {
    int2 from;
    int2 to; // the neighbour to the right or above
    // The best match the swap would make; none for a mix of two power-ups that makes no match.
    std::optional<Solution> solution;
    std::int32_t potencial = 0;
};

} // namespace Zelk
