#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Zelk {

// How a level runs out: after `limit` moves or after `limit` seconds. The values are part of the level data.
enum class Limitation : std::int32_t {
    Moves = 0,
    Time = 1,
};

namespace Limitations {
// In value order, so a value indexes its own name.
inline constexpr std::array<std::string_view, 2> names{"Moves", "Time"};

inline std::string_view ToString(Limitation limitation) {
    const auto v = static_cast<std::int32_t>(limitation);
    return v >= 0 && v < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(v)] : "";
}

// Exact, case-sensitive: level files spell the names as the code does.
inline std::optional<Limitation> Parse(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<Limitation>(i);
    return std::nullopt;
}
} // namespace Limitations

} // namespace Zelk
