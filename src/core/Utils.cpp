/*
 * Direction lookups for the grid, a timed wait and a timer text. The lookups, and through
 * SideOffset the Side operators of int2, read one table by way of Info, so a direction's offset,
 * angle, parts and mirror stay together in one row.
 */
#include "core/Utils.h"

#include "engine/Time.h"

#include <cmath>

namespace Zelk {

int2 int2::operator+(Side side) const {
    return *this + Utils::SideOffset(side);
}
int2 int2::operator-(Side side) const {
    return *this - Utils::SideOffset(side);
}
std::string int2::ToString() const {
    return fmt::format("{}", *this);
}

namespace Utils {

namespace {
struct SideInfo {
    int2 offset;
    float angle;
    Side horizontal;
    Side vertical;
    Side mirror;
    const char* name;
};

// Indexed by the side's value.
constexpr std::array<SideInfo, 9> kSides{{
    {{0, 0}, 0, Side::Null, Side::Null, Side::Null, "Null"},
    {{0, 1}, 90, Side::Null, Side::Top, Side::Bottom, "Top"},
    {{0, -1}, 270, Side::Null, Side::Bottom, Side::Top, "Bottom"},
    {{1, 0}, 0, Side::Right, Side::Null, Side::Left, "Right"},
    {{-1, 0}, 180, Side::Left, Side::Null, Side::Right, "Left"},
    {{1, 1}, 45, Side::Right, Side::Top, Side::BottomLeft, "TopRight"},
    {{-1, 1}, 135, Side::Left, Side::Top, Side::BottomRight, "TopLeft"},
    {{1, -1}, 315, Side::Right, Side::Bottom, Side::TopLeft, "BottomRight"},
    {{-1, -1}, 225, Side::Left, Side::Bottom, Side::TopRight, "BottomLeft"},
}};

// Values outside 1 … 8 get row 0, the Null row, so the lookups built on this need no range check
// of their own.
const SideInfo& Info(Side side) {
    const auto v = static_cast<std::int32_t>(side);
    return kSides[v >= 1 && v <= 8 ? static_cast<std::size_t>(v) : 0];
}
} // namespace

int2 SideOffset(Side side) {
    return Info(side).offset;
}
int SideOffsetX(Side side) {
    return Info(side).offset.x;
}
int SideOffsetY(Side side) {
    return Info(side).offset.y;
}
Side MirrorSide(Side side) {
    return Info(side).mirror;
}
Side SideHorizontal(Side side) {
    return Info(side).horizontal;
}
Side SideVertical(Side side) {
    return Info(side).vertical;
}
float SideToAngle(Side side) {
    return Info(side).angle;
}
const char* SideName(Side side) {
    return Info(side).name;
}
bool IsStraight(Side side) {
    return side == Side::Top || side == Side::Bottom || side == Side::Right || side == Side::Left;
}

Engine::Routine WaitFor(std::function<bool()> condition, float delay) {
    float t = 0;
    for (;;) {
        // Strictly greater, so even a delay of 0 needs the condition to hold in a frame with a
        // positive time step. The routine then ends on a later resume without asking the condition
        // again.
        if (t > delay)
            co_return;
        if (condition())
            t += Engine::Time::deltaTime();
        else
            t = 0;
        co_await Engine::NextFrame();
    }
}

thread_local std::string waitingStatus;

std::string ToTimerFormat(float seconds) {
    // Rounding up before the split carries into the minutes: 59.5 becomes 60 and gives "01:00",
    // not "00:60".
    const double total = std::ceil(static_cast<double>(seconds));
    const auto minutes = static_cast<long long>(std::floor(total / 60));
    const auto rest = static_cast<long long>(std::floor(total - 60.0 * static_cast<double>(minutes)));
    return fmt::format("{:02}:{:02}", minutes, rest);
}

} // namespace Utils
} // namespace Zelk
