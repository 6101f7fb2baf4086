#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A length of time in ticks of 100 ns.
struct TimeSpan {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t ticks = 0;

    static constexpr TimeSpan FromSeconds(std::int64_t s) { return {s * TicksPerSecond}; }
    static constexpr TimeSpan FromMinutes(std::int64_t m) { return {m * TicksPerMinute}; }
    static constexpr TimeSpan FromHours(std::int64_t h) { return {h * TicksPerHour}; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return {-ticks}; }
    constexpr TimeSpan operator+(TimeSpan other) const { return {ticks + other.ticks}; }
    constexpr TimeSpan operator-(TimeSpan other) const { return {ticks - other.ticks}; }
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A moment as a count of 100-ns ticks since 0001-01-01 00:00:00 of the proleptic Gregorian calendar,
// with a kind that says whether the ticks are universal time, local time or neither. The kind rides
// along: comparison and arithmetic look at the ticks only, as the stored values of the profile expect.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    // 1970-01-01 00:00:00, where the system clock counts from.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside 0 … MaxTicks are clamped to the range.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0          ? 0
                 : ticks > MaxTicks ? MaxTicks
                                    : ticks),
          kind_(kind) {}

    // Empty for a date that does not exist (month 13, 30 February, year 0 or 10000, hour 24 ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // "2026-12-24T09:30:00" (or with a space instead of "T", or only "2026-12-24" for midnight); empty for
    // anything else.
    static std::optional<DateTime> Parse(std::string_view text, DateTimeKind kind);

    // The world's clock (see Clock), as the rules read it.
    static DateTime Now();
    static DateTime UtcNow();

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    // Midnight of the same day, same kind.
    DateTime Date() const { return {ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_}; }

    // Clamped to the calendar's range, like the constructor.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(const DateTime& other) const { return {ticks_ - other.ticks_}; }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return ticks_ <=> other.ticks_;
    }

    // "2026-12-24 09:30:00" and "2026-12-24".
    std::string ToString() const;
    std::string ToShortDateString() const;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace Engine
