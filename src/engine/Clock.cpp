/*
 * Tells the date and time from one of two sources: the system clock, or a set moment that advances
 * with the world's unscaled time. The two derive their values in opposite directions: on the
 * system clock Now() converts UtcNow(), on a set clock UtcNow() converts Now(), so the mutual
 * calls end. Conversions between local and universal time take their offset from UtcOffset,
 * whichever source is in use.
 */
#include "engine/Clock.h"

#include "engine/Time.h"
#include "engine/World.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {

namespace {

constexpr std::uint64_t kKindUtc = std::uint64_t{1} << 62;
// Bit 63 is the sign bit of the packed integer, so a packed local value is negative; the masks are
// unsigned to keep the bit operations well defined.
constexpr std::uint64_t kKindLocal = std::uint64_t{1} << 63;
constexpr std::uint64_t kTicksMask = kKindUtc - 1;

// The system's offset of local time from universal time at a universal instant (daylight saving
// included).
TimeSpan SystemOffset(DateTime utc) {
    const std::time_t seconds =
        static_cast<std::time_t>((utc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    // A failed conversion counts as an offset of zero.
    if (!localtime_r(&seconds, &local))
        return {};
    return TimeSpan::FromSeconds(local.tm_gmtoff);
}

} // namespace

DateTime Clock::DefaultMoment() {
    return *DateTime::FromParts(2026, 1, 5, 12, 0, 0, DateTimeKind::Local);
}

Clock::Clock(const TimeState& time) : time_(time), moment_(DefaultMoment()) {}

Clock& Clock::Current() {
    return World::Current().clock();
}

void Clock::UseSystemClock() {
    system_ = true;
}

void Clock::SetMoment(DateTime local, TimeSpan utcOffset) {
    system_ = false;
    moment_ = DateTime(local.Ticks(), DateTimeKind::Local);
    // Elapsed time is counted from this anchor, so setting the moment again restarts the count
    // instead of adding to time already run.
    anchor_ = time_.realtimeSinceStartup;
    offset_ = utcOffset;
}

DateTime Clock::UtcNow() const {
    if (system_) {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const auto ticks =
            std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
        return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
    }
    return ToUniversalTime(Now());
}

DateTime Clock::Now() const {
    if (system_)
        return ToLocalTime(UtcNow());
    const double elapsed = time_.realtimeSinceStartup - anchor_;
    const auto ticks = static_cast<std::int64_t>(std::llround(elapsed * TimeSpan::TicksPerSecond));
    return DateTime(moment_.Ticks(), DateTimeKind::Local) + TimeSpan{ticks};
}

TimeSpan Clock::UtcOffset(DateTime utc) const {
    return system_ ? SystemOffset(utc) : offset_;
}

DateTime Clock::ToLocalTime(DateTime value) const {
    if (value.Kind() == DateTimeKind::Local)
        return value;
    const DateTime local = value + UtcOffset(value);
    return DateTime(local.Ticks(), DateTimeKind::Local);
}

DateTime Clock::ToUniversalTime(DateTime value) const {
    if (value.Kind() == DateTimeKind::Utc)
        return value;
    // The offset belongs to the universal instant, which is what is being looked for: guess it from the
    // local ticks taken as universal time, then correct once (enough across a daylight-saving change).
    const TimeSpan guess = UtcOffset(value);
    // Say the offset goes from +1 h to +2 h at 01:00 universal time. Local 01:30 first guesses +2
    // h, which points to 23:30 the day before; there the offset is +1 h, so the result is 00:30.
    const TimeSpan offset = UtcOffset(value - guess);
    const DateTime utc = value - offset;
    return DateTime(utc.Ticks(), DateTimeKind::Utc);
}

std::int64_t Clock::ToBinary(DateTime value) const {
    switch (value.Kind()) {
    case DateTimeKind::Utc:
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(value.Ticks()) | kKindUtc);
    case DateTimeKind::Local:
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(ToUniversalTime(value).Ticks()) |
                                         kKindLocal);
    case DateTimeKind::Unspecified:
        break;
    }
    return value.Ticks();
}

std::optional<DateTime> Clock::FromBinary(std::int64_t packed) const {
    const std::uint64_t bits = static_cast<std::uint64_t>(packed);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // The mask leaves the ticks non-negative, so only the upper end needs a test here.
    if (ticks > DateTime::MaxTicks)
        return std::nullopt;
    if (bits & kKindLocal) {
        const DateTime utc(ticks, DateTimeKind::Utc);
        // The offset can carry ticks near either end out of the calendar: tick 0 with an offset of
        // -1 h turns negative. Hence the second test, made before a local value is built.
        const std::int64_t local = ticks + UtcOffset(utc).ticks;
        if (local < 0 || local > DateTime::MaxTicks)
            return std::nullopt;
        return DateTime(local, DateTimeKind::Local);
    }
    return DateTime(ticks, bits & kKindUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

} // namespace Engine
