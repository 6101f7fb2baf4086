#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Zelk {

// What a level asks of the player besides its limitation. The values are part of the level data.
enum class FieldTarget : std::int32_t {
    None = 0,
    Jelly = 1,
    Block = 2,
    Color = 3,
    SugarDrop = 4,
    Jam = 5,
};

namespace FieldTargets {
// In value order, so a value indexes its own name.
inline constexpr std::array<std::string_view, 6> names{"None", "Jelly", "Block", "Color", "SugarDrop", "Jam"};

inline std::string_view ToString(FieldTarget target) {
    const auto v = static_cast<std::int32_t>(target);
    return v >= 0 && v < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(v)] : "";
}

// Exact, case-sensitive: level files spell the names as the code does.
inline std::optional<FieldTarget> Parse(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<FieldTarget>(i);
    return std::nullopt;
}
} // namespace FieldTargets

} // namespace Zelk
