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

    // A mix operation by name and the power-up kind that offers it (the component it runs on: "CrossBomb"
    // for "LineMix").
    struct OperationName {
        std::string_view name;
        std::string_view owner;
    };
    // The operations power-ups offer, listed once: a row naming anything else is refused when the table is
    // read, and the power-ups register an operation for each of them (the content check holds both to it).
    static constexpr std::array<OperationName, 8> operations{{{"SimpleMix", "SimpleBomb"},
                                                              {"CrossMix", "CrossBomb"},
                                                              {"CrossSimpleMix", "CrossBomb"},
                                                              {"LineMix", "CrossBomb"},
                                                              {"ColorMix", "ColorBomb"},
                                                              {"RainbowMix", "RainbowHeart"},
                                                              {"LadybirdsMix", "Ladybird"},
                                                              {"UltraColorMix", "UltraColorBomb"}}};
    // The operation of that name; null for a name no kind offers.
    static const OperationName* FindOperation(std::string_view name);
    // Whether a kind has registered the operation (AddOperation).
    static bool IsRegistered(std::string_view name);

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
