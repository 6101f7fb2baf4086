#pragma once

#include "engine/DateTime.h"

#include <cstdint>
#include <optional>

namespace Engine {

struct TimeState;

// The world's wall clock: local and universal time in ticks of 100 ns.
//
// A headless world (tests, zelk-lab) never reads the system clock: it starts at a set moment
// (DefaultMoment unless told otherwise) and advances with the world's unscaled time, so a run with the same
// inputs sees the same dates and every rule that reads the clock can be replayed. The desktop game switches
// its world to the system clock. A set clock's local time is its universal time plus a fixed offset
// (0 unless told otherwise); the system clock asks the system's time zone.
class Clock {
public:
    // 2026-01-05 12:00:00 local time, which is also universal time: a Monday, after the hour at which the
    // daily reward renews.
    static DateTime DefaultMoment();

    explicit Clock(const TimeState& time);

    // The current world's clock.
    static Clock& Current();

    void UseSystemClock();
    // From now on the clock reads `local` (any kind; its ticks are taken as local time) plus the world's
    // unscaled time since this call.
    void SetMoment(DateTime local, TimeSpan utcOffset = {});
    bool usesSystemClock() const { return system_; }

    DateTime Now() const;    // kind Local
    DateTime UtcNow() const; // kind Utc

    // How far local time is ahead of universal time at a universal instant.
    TimeSpan UtcOffset(DateTime utc) const;
    // A Local value is returned as it is; any other is taken as universal time.
    DateTime ToLocalTime(DateTime value) const;
    // A Utc value is returned as it is; any other is taken as local time.
    DateTime ToUniversalTime(DateTime value) const;

    // The packed form of a date-time in a signed 64-bit integer: the ticks in bits 0-61 and the kind in
    // bits 62-63 (00 unspecified, 01 UTC, 10 local). A local value is packed as the ticks of the same
    // instant in universal time, so it reads back right in another time zone.
    std::int64_t ToBinary(DateTime value) const;
    // Unpacks ToBinary's value; a local value comes back in this clock's local time. Empty when the ticks
    // lie outside the calendar (before 0001-01-01 or after 9999-12-31), before or after the conversion.
    std::optional<DateTime> FromBinary(std::int64_t packed) const;

private:
    const TimeState& time_;
    bool system_ = false;
    DateTime moment_;   // local ticks at `anchor_`
    double anchor_ = 0; // the world's unscaled time when the moment was set
    TimeSpan offset_;   // of a set clock
};

} // namespace Engine
