#pragma once

#include "core/Pair.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace Zelk {

class Chip;

// One row of the mix table: two power-up kinds that merge when swapped together, and the operation the
// kind named first (the primary) runs with the other chip.
struct Mix {
    Pair<std::string> pair;
    std::string function;

    // The operations power-ups offer; a row naming anything else is refused when the table is read.
    static constexpr std::array<std::string_view, 8> operationNames{
        "SimpleMix", "CrossMix",   "CrossSimpleMix", "LineMix",
        "ColorMix",  "RainbowMix", "LadybirdsMix",   "UltraColorMix"};

    // Whether the row is for these two kinds, in either order.
    bool Compare(std::string_view a, std::string_view b) const;

    // Over the session's table, in its order.
    static bool ContainsThisMix(std::string_view a, std::string_view b);
    static const Mix* FindMix(std::string_view a, std::string_view b);

    // A mix operation: it starts its own routine on the primary and returns at once.
    using Operation = std::function<void(Chip& primary, Chip& secondary)>;
    // The power-up kinds register their operations at start-up, once per process; a second registration of
    // a name replaces the first.
    static void AddOperation(std::string name, Operation operation);
    // Runs the named operation; false, and nothing done, when no kind has registered it.
    static bool Invoke(std::string_view function, Chip& primary, Chip& secondary);
};

} // namespace Zelk
