// Dates, the world's clock and the packed form of a date in the device store.
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "support/TestWorld.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Engine {
namespace {

// Pins down calendar dates as tick counts, the clock that supplies the current date, and the
// 64-bit form a date is packed into. Dates compare by ticks alone, so a parsed date of unspecified
// kind can be held against a local or universal one, and the kind needs its own check wherever it
// matters. The clock tests set a moment and an offset from universal time, then move time on by
// running the world. Packing depends on that offset too, so it has to be set before a local date
// is packed or read.
DateTime At(const char* text, DateTimeKind kind = DateTimeKind::Unspecified) {
    return DateTime::Parse(text, kind).value();
}

TEST(DateTime, CountsTicksFromTheFirstDayOfTheCalendar) {
    EXPECT_EQ(At("0001-01-01").Ticks(), 0);
    EXPECT_EQ(At("1970-01-01").Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(At("2000-01-01").Ticks(), 630'822'816'000'000'000);
    // Parsed text goes down to whole seconds, so the remaining 9,999,999 ticks of the last second
    // are added by hand to reach the maximum.
    EXPECT_EQ(At("9999-12-31T23:59:59").Ticks() + TimeSpan::TicksPerSecond - 1, DateTime::MaxTicks);

    const DateTime d = At("2024-02-29 17:05:09");
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 17);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    EXPECT_EQ(d.ToString(), "2024-02-29 17:05:09");
    EXPECT_EQ(d.ToShortDateString(), "2024-02-29");
    EXPECT_EQ(d.Date(), At("2024-02-29"));
    // 17:05:09 plus 7 hours is 24:05:09, which rolls over both the day and the month.
    EXPECT_EQ(d + TimeSpan::FromHours(7), At("2024-03-01T00:05:09")) << "past the leap day";
    // The leap day lies between the two dates, so they are two days apart instead of one.
    EXPECT_EQ(At("2024-03-01") - At("2024-02-28"), TimeSpan::FromHours(48));
}

TEST(DateTime, ReadsOnlyRealDates) {
    // The texts fail for different reasons: parts left out, a month, day, hour or minute out of
    // range, 29 February in a common year, a zone suffix, wrong separators, and a sign or a
    // full-width digit where a plain digit belongs.
    for (const char* bad : {"", "2026", "2026-13-01", "2025-02-29", "2026-04-31", "0000-01-01",
                            "2026-12-24T24:00:00", "2026-12-24T09:60:00", "2026-12-24T09:30",
                            "2026-12-24T09:30:00Z", "2026/12/24", "+026-12-24", "２026-12-24"})
        EXPECT_FALSE(DateTime::Parse(bad, DateTimeKind::Local)) << bad;
    EXPECT_EQ(At("2026-12-24T09:30:00", DateTimeKind::Local).Kind(), DateTimeKind::Local);
}

TEST(DateTime, ArithmeticStopsAtTheEndsOfTheCalendar) {
    const DateTime d = At("2026-01-01");
    // The plain 64-bit sum would overflow here, so the addition has to limit the result without
    // first computing it in that type.
    EXPECT_EQ((d + TimeSpan{INT64_MAX}).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ((d - TimeSpan{INT64_MAX}).Ticks(), 0);
    EXPECT_EQ((d + TimeSpan{INT64_MIN}).Ticks(), 0);
    EXPECT_LT(DateTime(), d) << "comparison is by ticks";
    // Equal ticks make equal dates even when the kinds differ.
    EXPECT_EQ(DateTime(d.Ticks(), DateTimeKind::Utc), DateTime(d.Ticks(), DateTimeKind::Local));
}

TEST(WallClock, AHeadlessWorldStartsAtItsMomentAndAdvancesWithUnscaledTime) {
    Zelk::Testing::TestWorld t;
    Clock& clock = t.world.clock();
    EXPECT_FALSE(clock.usesSystemClock());
    EXPECT_EQ(DateTime::Now(), At("2026-01-05T12:00:00"));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::UtcNow(), At("2026-01-05T12:00:00")) << "no offset unless one is set";
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);

    t.RunSeconds(1);
    // The moment is given as local time and the offset is taken off for universal time: 09:30 - 2
    // h = 07:30. The second already run does not carry over into the new moment.
    clock.SetMoment(At("2026-12-24T09:30:00"), TimeSpan::FromHours(2));
    EXPECT_EQ(DateTime::Now(), At("2026-12-24T09:30:00"));
    EXPECT_EQ(DateTime::UtcNow(), At("2026-12-24T07:30:00"));
    Time::SetTimeScale(0); // a page that stops the game does not stop the wall clock
    // 90 seconds take 09:30:00 to 09:31:30 although the time scale is zero.
    t.RunSeconds(90);
    EXPECT_EQ(DateTime::Now(), At("2026-12-24T09:31:30"));
}

TEST(WallClock, TheSystemClockReadsTheSystemTimeAndZone) {
    Zelk::Testing::TestWorld t;
    Clock& clock = t.world.clock();
    clock.UseSystemClock();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 nanoseconds, so microseconds since the Unix epoch are multiplied by 10 and
    // added to the epoch's own ticks.
    const std::int64_t expected =
        DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    const DateTime utc = clock.UtcNow();
    // The two readings are taken one after the other, so they may differ a little. Ten seconds
    // leaves room for a slow machine.
    EXPECT_NEAR(static_cast<double>(utc.Ticks() - expected), 0.0, 10.0 * TimeSpan::TicksPerSecond);
    const DateTime local = clock.Now();
    // Local minus universal time should equal the zone's offset at that instant. The tolerance
    // covers the time between the two reads.
    EXPECT_NEAR(static_cast<double>((local - utc).ticks - clock.UtcOffset(utc).ticks), 0.0,
                10.0 * TimeSpan::TicksPerSecond);
}

TEST(WallClock, PacksADateWithItsKindAndKeepsTheInstantOfALocalOne) {
    Zelk::Testing::TestWorld t;
    Clock& clock = t.world.clock();
    clock.SetMoment(Clock::DefaultMoment(), TimeSpan::FromHours(2));
    const std::int64_t ticks = At("2026-12-24T09:30:00").Ticks();
    // The largest tick count is below 2^62, so the two top bits are free to hold the kind.
    constexpr std::uint64_t utcBit = std::uint64_t{1} << 62;
    constexpr std::uint64_t localBit = std::uint64_t{1} << 63;

    EXPECT_EQ(clock.ToBinary(DateTime(ticks, DateTimeKind::Unspecified)), ticks);
    EXPECT_EQ(clock.ToBinary(DateTime(ticks, DateTimeKind::Utc)), static_cast<std::int64_t>(ticks | utcBit));
    const std::int64_t local = clock.ToBinary(DateTime(ticks, DateTimeKind::Local));
    // With the offset at two hours, 09:30 local is stored as 07:30 universal plus the local bit.
    EXPECT_EQ(local, static_cast<std::int64_t>((ticks - TimeSpan::TicksPerHour * 2) | localBit))
        << "local time goes in as the universal instant";
    // The local bit is the sign bit, so a packed local date reads as a negative number.
    EXPECT_LT(local, 0);

    struct Case {
        std::int64_t packed;
        std::optional<DateTime> read;
    };
    const Case cases[] = {
        {ticks, DateTime(ticks, DateTimeKind::Unspecified)},
        {static_cast<std::int64_t>(ticks | utcBit), DateTime(ticks, DateTimeKind::Utc)},
        {local, DateTime(ticks, DateTimeKind::Local)},
        {static_cast<std::int64_t>((ticks - TimeSpan::TicksPerHour * 2) | localBit | utcBit),
         DateTime(ticks, DateTimeKind::Local)}, // both top bits: local too
        {DateTime::MaxTicks + 1, std::nullopt},
        {-1, std::nullopt}, // all bits: ticks past the calendar
        {static_cast<std::int64_t>(DateTime::MaxTicks | localBit), std::nullopt}, // past it once local
        {0, DateTime()},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> read = clock.FromBinary(c.packed);
        // Checked before either value is used, as a refused number has no date to compare.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.packed;
        if (read) {
            EXPECT_EQ(read->Ticks(), c.read->Ticks()) << c.packed;
            // Compared apart from the ticks, because date equality ignores the kind and would let
            // a wrong one through.
            EXPECT_EQ(read->Kind(), c.read->Kind()) << c.packed;
        }
    }

    // A local date read on a device an hour further west shows the same instant in that device's time.
    clock.SetMoment(Clock::DefaultMoment(), TimeSpan::FromHours(1));
    // The stored instant is 07:30 universal, so with an offset of one hour it reads 08:30, an hour
    // less than the 09:30 that was packed.
    EXPECT_EQ(clock.FromBinary(local)->Ticks(), ticks - TimeSpan::TicksPerHour);
}

} // namespace
} // namespace Engine
