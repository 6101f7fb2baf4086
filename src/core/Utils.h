#pragma once

#include "core/Side.h"
#include "core/int2.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

namespace Zelk::Utils {

// Clockwise from the top; every caller iterates sides in these fixed orders.
inline constexpr std::array<Side, 8> allSides{Side::Top,    Side::TopRight,   Side::Right, Side::BottomRight,
                                              Side::Bottom, Side::BottomLeft, Side::Left,  Side::TopLeft};
inline constexpr std::array<Side, 4> straightSides{Side::Top, Side::Bottom, Side::Right, Side::Left};
inline constexpr std::array<Side, 4> slantedSides{Side::TopLeft, Side::TopRight, Side::BottomRight,
                                                  Side::BottomLeft};

// (0, 0) for anything outside Top … BottomLeft.
int2 SideOffset(Side side);
int SideOffsetX(Side side);
int SideOffsetY(Side side);
Side MirrorSide(Side side);
Side SideHorizontal(Side side);
Side SideVertical(Side side);
// Degrees counter-clockwise from Right.
float SideToAngle(Side side);
// Turns by `steps` eighths of a turn, clockwise for positive steps; Null counts as one step before Top.
// Inline and by table: gravity turns its direction four times for every resting chip every frame.
constexpr Side RotateSide(Side side, int steps) {
    // The place of each side's value in allSides; -1 for Null.
    constexpr std::array<int, 9> place{-1, 0, 4, 2, 6, 1, 7, 3, 5};
    const auto v = static_cast<std::int32_t>(side);
    const int index = v >= 0 && v <= 8 ? place[static_cast<std::size_t>(v)] : -1;
    const int turned = ((index + steps) % 8 + 8) % 8;
    return allSides[static_cast<std::size_t>(turned)];
}
bool IsStraight(Side side);
const char* SideName(Side side);

// Ends once `condition` has held without a break for longer than `delay` seconds of game time.
Engine::Routine WaitFor(std::function<bool()> condition, float delay);

// A status text the waiting routines may set for the labels to show; empty unless set.
extern thread_local std::string waitingStatus;

// Whole minutes and seconds, each at least two digits, of the time rounded up: 65.2 gives "01:06".
std::string ToTimerFormat(float seconds);

inline Engine::Vector2 Vector3to2(Engine::Vector3 v) {
    return {v.x, v.y};
}

// A uniformly chosen element in the collection's own order; the element type's default when empty.
template <class Collection> auto GetRandom(const Collection& items) {
    using Value = std::decay_t<decltype(*std::begin(items))>;
    const auto count = static_cast<int>(std::distance(std::begin(items), std::end(items)));
    if (count == 0)
        return Value{};
    auto it = std::begin(items);
    std::advance(it, Engine::Random::Range(0, count));
    return Value(*it);
}

} // namespace Zelk::Utils

namespace Zelk::EasingFunctions {
inline float easeInOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
}
} // namespace Zelk::EasingFunctions
