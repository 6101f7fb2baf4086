// libFuzzer target for date values: the packed dates of the stored profile (a signed decimal number, read
// in a clock of any offset) and the written dates zelk-lab takes ("2026-12-24T09:30:00"). Any text gives a
// date or nothing (with a problem line naming the key), never a crash; a date that reads lies within the
// calendar and, written back as it was stored, reads as the same moment.
//
//   scripts/fuzz builds and runs it over dates of the shipped profile seeds.
#include "engine/DateTime.h"
#include "engine/World.h"
#include "progression/UserProfileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void WithinCalendar(const Engine::DateTime& date) {
    if (date.Ticks() < 0 || date.Ticks() > Engine::DateTime::MaxTicks)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::World world;
    world.clock().SetMoment(Engine::Clock::DefaultMoment(),
                            Engine::TimeSpan::FromHours(static_cast<std::int64_t>(size % 27) - 13));
    const Engine::Clock& clock = world.clock();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> problems;
    if (const auto date = Zelk::UserProfileUtils::ParseDate(text, "Date", clock, problems)) {
        WithinCalendar(*date);
        if (!problems.empty())
            std::abort();
        const auto again = clock.FromBinary(clock.ToBinary(*date));
        if (!again || again->Ticks() != date->Ticks() || again->Kind() != date->Kind())
            std::abort();
    } else if (problems.size() != 1 || problems.front().rfind("Date: ", 0) != 0) {
        std::abort();
    }

    for (const auto kind : {Engine::DateTimeKind::Local, Engine::DateTimeKind::Utc}) {
        const auto date = Engine::DateTime::Parse(text, kind);
        if (!date)
            continue;
        WithinCalendar(*date);
        const auto again = Engine::DateTime::Parse(date->ToString(), kind);
        if (!again || again->Ticks() != date->Ticks())
            std::abort();
    }
    return 0;
}
