/*
 * An integer grid coordinate as a small value type, with arithmetic, comparison, hashing and
 * formatting. Arithmetic between coordinates is constexpr and inline, while stepping by a Side is
 * only declared here because it needs the direction offsets. The specialisations at the end let it
 * be a key in unordered containers and an fmt argument.
 */
#pragma once

#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <string>

namespace Zelk {

// Declared with its underlying type, which is enough for the signatures below and must match the
// full definition.
enum class Side : std::int32_t;

// A grid coordinate: x to the right, y upwards; row 0 is the bottom row.
struct int2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr int2() = default;
    constexpr int2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    constexpr bool operator==(const int2&) const = default;

    constexpr int2 operator+(int2 o) const { return {x + o.x, y + o.y}; }
    constexpr int2 operator-(int2 o) const { return {x - o.x, y - o.y}; }
    constexpr int2 operator*(std::int32_t n) const { return {x * n, y * n}; }
    friend constexpr int2 operator*(std::int32_t n, int2 a) { return a * n; }
    int2 operator+(Side side) const;
    int2 operator-(Side side) const;

    // All bounds inclusive.
    constexpr bool IsItHit(std::int32_t min_x, std::int32_t min_y, std::int32_t max_x,
                           std::int32_t max_y) const {
        return min_x <= x && x <= max_x && min_y <= y && y <= max_y;
    }
    constexpr int2 GetClone() const { return *this; }
    // Plain 32-bit sum, wrapping: (2, 3) and (3, 2) share a hash but are different keys.
    constexpr std::uint32_t Hash() const {
        // Unsigned before adding, as signed overflow is undefined: Null's two minimums wrap to 0,
        // the hash of (0, 0).
        return static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y);
    }
    std::string ToString() const;

    static const int2 right;
    static const int2 up;
    static const int2 left;
    static const int2 down;
    static const int2 Null; // no coordinate
};

inline constexpr int2 int2::right{1, 0};
inline constexpr int2 int2::up{0, 1};
inline constexpr int2 int2::left{-1, 0};
inline constexpr int2 int2::down{0, -1};
// Compare with Null before doing arithmetic: adding a negative offset to the minimum would
// overflow.
inline constexpr int2 int2::Null{std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::min()};

} // namespace Zelk

template <> struct std::hash<Zelk::int2> {
    std::size_t operator()(const Zelk::int2& c) const noexcept { return c.Hash(); }
};

template <> struct fmt::formatter<Zelk::int2> : fmt::formatter<std::string_view> {
    auto format(const Zelk::int2& c, format_context& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {})", c.x, c.y);
    }
};
