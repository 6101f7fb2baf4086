/*
 * Converts between tick counts and calendar dates, using std::chrono for the calendar and plain
 * arithmetic for the time of day. Parse reads the digits and separators, then leaves the range
 * checks to FromParts, so both refuse the same impossible dates. The text functions are built from
 * the same parts that the getters give.
 */
#include "engine/DateTime.h"

#include "engine/Clock.h"

#include <charconv>
#include <chrono>
#include <fmt/format.h>

namespace Engine {

namespace {

// Days from 0001-01-01 to 1970-01-01, where std::chrono counts its days from.
constexpr std::int64_t kEpochDays = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;

std::chrono::year_month_day Calendar(std::int64_t ticks) {
    // The epoch is day 719162 counted from 0001-01-01, so tick 0 becomes chrono day -719162, which
    // is 0001-01-01 again.
    const std::int64_t days = ticks / TimeSpan::TicksPerDay - kEpochDays;
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}};
}

// Reads exactly `digits` decimal digits at `at`, advancing it.
bool Number(std::string_view text, std::size_t& at, std::size_t digits, int& out) {
    if (at + digits > text.size())
        return false;
    // Checked before from_chars, which would accept a minus sign and stop early at a letter:
    // "-123" or "12x4" must fail as a year. On failure `at` stays where it was.
    for (std::size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    at += digits;
    return true;
}

bool Char(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

} // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    // The ranges come first because chrono's month and day hold values reliably only up to 255; a
    // larger number could turn into a valid one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days that the month lacks, such as 30 February or 29 February 2023.
    if (!date.ok())
        return std::nullopt;
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count() + kEpochDays;
    return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                        minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond,
                    kind);
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Number(text, at, 4, year) || !Char(text, at, '-') || !Number(text, at, 2, month) ||
        !Char(text, at, '-') || !Number(text, at, 2, day))
        return std::nullopt;
    // Text that ends after the date keeps the zeros, midnight. Otherwise a full time must follow
    // and end the text, so a fraction or a zone suffix is refused.
    if (at < text.size()) {
        if (!(Char(text, at, 'T') || Char(text, at, ' ')) || !Number(text, at, 2, hour) ||
            !Char(text, at, ':') || !Number(text, at, 2, minute) || !Char(text, at, ':') ||
            !Number(text, at, 2, second) || at != text.size())
            return std::nullopt;
    }
    return FromParts(year, month, day, hour, minute, second, kind);
}

DateTime DateTime::Now() {
    return Clock::Current().Now();
}

DateTime DateTime::UtcNow() {
    return Clock::Current().UtcNow();
}

int DateTime::Year() const {
    return static_cast<int>(Calendar(ticks_).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Calendar(ticks_).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Calendar(ticks_).day()));
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Compared before adding, so a span of any length saturates at the ends instead of overflowing.
    if (span.ticks > MaxTicks - ticks_)
        return {MaxTicks, kind_};
    // ticks_ lies in 0 … MaxTicks, so negating it cannot overflow. A span of -5 on 3 ticks is
    // below -3 and gives 0.
    if (span.ticks < -ticks_)
        return {0, kind_};
    return {ticks_ + span.ticks, kind_};
}

std::string DateTime::ToString() const {
    return fmt::format("{} {:02}:{:02}:{:02}", ToShortDateString(), Hour(), Minute(), Second());
}

std::string DateTime::ToShortDateString() const {
    return fmt::format("{:04}-{:02}-{:02}", Year(), Month(), Day());
}

} // namespace Engine
