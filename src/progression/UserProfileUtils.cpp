/*
 * Turns a profile into entries of a key-value store and back. Lists become pieces joined by ";"
 * and dates become packed decimal numbers. Reading is tolerant: a bad piece is dropped and
 * described in a list of problems while the rest is kept, so one damaged entry does not cost the
 * player the whole profile. Write and Read must agree on keys and formats, and the two device
 * functions at the end run them against the current world's store and clock.
 */
#include "progression/UserProfileUtils.h"

#include "core/GameParameters.h"
#include "core/ProjectParameters.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace Zelk {

namespace {

// The separator goes in front of every piece but the first, so ("life", 5) and ("seed", 2) give
// "life:5;seed:2". Keys are not escaped: one holding ":" or ";" would not read back as the same
// entry.
template <class Entries> std::string Join(const Entries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        if (!text.empty())
            text += ';';
        text += fmt::format("{}:{}", key, value);
    }
    return text;
}

// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" is refused by the check against the end; a leading space or plus sign and a value too
// large for T are refused as well.
template <class T> std::optional<T> Decimal(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

// Splits "a:1;b:2" into its pieces and hands each good one to `take` (identifier text, count); the bad
// ones become problems. `take` says whether it wanted the piece (false: a repeated identifier).
template <class Take>
void ReadPieces(std::string_view text, std::string_view key, std::vector<std::string>& problems, Take take) {
    std::size_t start = 0;
    // The comparison includes the end on purpose: "a:1;" has a last, empty piece after the
    // separator, which is reported as a problem. For "a:1;b:2" the start goes 0, 4, 8, and 8 is
    // past the size of 7, which ends the loop.
    while (start <= text.size()) {
        // The last piece has no separator after it and find gives npos. Without the cut to the
        // size, adding 1 below would wrap the start round to 0 and the loop would never end.
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = piece.find(':');
        // Exactly one colon is accepted, so "a:1:2" is refused rather than read as either count.
        if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos) {
            problems.push_back(fmt::format("{}: the piece \"{}\" is not \"name:count\"", key, piece));
            continue;
        }
        const std::optional<std::int32_t> count = Decimal<std::int32_t>(piece.substr(colon + 1));
        if (!count) {
            problems.push_back(fmt::format("{}: the count of \"{}\" is not a whole number between "
                                           "-2147483648 and 2147483647",
                                           key, piece));
            continue;
        }
        // An empty answer means the piece was taken; otherwise the text is the reason and
        // completes the problem's sentence.
        if (const std::string why = take(piece.substr(0, colon), *count); !why.empty())
            problems.push_back(fmt::format("{}: the piece \"{}\" {}", key, piece, why));
    }
}

// While no project parameters are loaded, the hour comes from a default-constructed
// GameParameters.
std::int32_t DailyRewardHour() {
    return ProjectParameters::main ? ProjectParameters::main->dailyreward_hour
                                   : GameParameters{}.dailyreward_hour;
}

} // namespace

std::string UserProfileUtils::FormatItems(const Items& items) {
    return Join(items);
}

std::string UserProfileUtils::FormatScores(const Scores& scores) {
    return Join(scores);
}

UserProfileUtils::Items UserProfileUtils::ParseItems(std::string_view text, std::string_view key,
                                                     std::vector<std::string>& problems) {
    Items items;
    // Empty text is a valid empty inventory. ReadPieces would see one empty piece in it and report
    // a problem.
    if (text.empty())
        return items;
    ReadPieces(text, key, problems, [&](std::string_view id, std::int32_t count) -> std::string {
        if (id.empty())
            return "has no item name";
        // The first occurrence wins: "life:5;life:9" keeps 5 and reports the second piece.
        if (std::any_of(items.begin(), items.end(), [&](const auto& e) { return e.first == id; }))
            return "repeats an item read before";
        items.emplace_back(std::string(id), count);
        return {};
    });
    return items;
}

UserProfileUtils::Scores UserProfileUtils::ParseScores(std::string_view text, std::string_view key,
                                                       std::vector<std::string>& problems) {
    Scores scores;
    if (text.empty())
        return scores;
    ReadPieces(text, key, problems, [&](std::string_view number, std::int32_t best) -> std::string {
        const std::optional<std::int32_t> level = Decimal<std::int32_t>(number);
        if (!level)
            return "has no level number";
        // Levels are compared as numbers, not as text, so "7:100;07:200" is a repeat and keeps
        // 100.
        if (std::any_of(scores.begin(), scores.end(), [&](const auto& e) { return e.first == *level; }))
            return "repeats a level read before";
        scores.emplace_back(*level, best);
        return {};
    });
    return scores;
}

std::string UserProfileUtils::FormatHints(const std::vector<std::string>& hints) {
    return fmt::format("{}", fmt::join(hints, ";"));
}

std::vector<std::string> UserProfileUtils::ParseHints(std::string_view text, std::string_view key,
                                                      std::vector<std::string>& problems) {
    std::vector<std::string> hints;
    std::size_t start = 0;
    // The same walk as in ReadPieces, with the empty text ruled out in the condition. Hints carry
    // no count, so a colon marks a piece as bad here.
    while (!text.empty() && start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece.find(':') != std::string_view::npos)
            problems.push_back(fmt::format("{}: the piece \"{}\" is not a hint's name", key, piece));
        else if (std::find(hints.begin(), hints.end(), piece) != hints.end())
            problems.push_back(fmt::format("{}: the piece \"{}\" repeats a hint read before", key, piece));
        else
            hints.emplace_back(piece);
    }
    return hints;
}

std::optional<Engine::DateTime> UserProfileUtils::ParseDate(std::string_view text, std::string_view key,
                                                            const Engine::Clock& clock,
                                                            std::vector<std::string>& problems) {
    const std::optional<std::int64_t> packed = Decimal<std::int64_t>(text);
    if (!packed) {
        problems.push_back(fmt::format(
            "{}: \"{}\" is not a packed date (a signed decimal number); the default is used", key, text));
        return std::nullopt;
    }
    // The number may be well formed and still lie outside the calendar. Both failures add a
    // problem and return no value, which leaves the choice of default to the caller.
    std::optional<Engine::DateTime> date = clock.FromBinary(*packed);
    if (!date)
        problems.push_back(
            fmt::format("{}: {} is a date outside 0001-01-01 … 9999-12-31; the default is used", key, text));
    return date;
}

Engine::DateTime UserProfileUtils::DefaultDailyReward(std::int32_t dailyreward_hour) {
    // A moment long past makes the reward available at once to a profile that has none stored. The
    // clamp keeps the hour one that exists: 25 becomes 23.
    return Engine::DateTime::FromParts(1971, 1, 1, std::clamp(dailyreward_hour, 0, 23), 0, 0)
        .value_or(Engine::DateTime());
}

void UserProfileUtils::Write(UserProfile& profile, Engine::KeyValueStore& store, const Engine::Clock& clock) {
    // The save time is stamped on the live profile before anything is formatted, which is why the
    // profile is not const. This function only fills the store; WriteProfileOnDevice commits it.
    profile.lastSave = clock.UtcNow();
    auto date = [&](const Engine::DateTime& value) { return fmt::format("{}", clock.ToBinary(value)); };
    store.SetString(kName, profile.name);
    store.SetInt(kCurrentLevel, profile.current_level);
    store.SetString(kLastSave, date(profile.lastSave));
    store.SetString(kNextLifeTime, date(profile.next_life_time));
    store.SetString(kDailyReward, date(profile.daily_raward));
    store.SetString(kFacebookID, profile.facebookID);
    store.SetString(kInventory, FormatItems(profile.inventory));
    store.SetString(kScore, FormatScores(profile.score));
    store.SetString(kHints, FormatHints(profile.hints_seen));
}

UserProfileUtils::Reading UserProfileUtils::Read(const Engine::KeyValueStore& store,
                                                 const Engine::Clock& clock, std::int32_t dailyreward_hour) {
    Reading r;
    UserProfile& p = r.profile;
    auto date = [&](const char* key, Engine::DateTime fallback) {
        const std::string text = store.GetString(key);
        // An empty text counts as not stored and takes the fallback without a problem. A text that
        // is there but cannot be read takes the same fallback, and ParseDate reports it.
        if (text.empty())
            return fallback;
        return ParseDate(text, key, clock, r.problems).value_or(fallback);
    };
    p.name = store.GetString(kName);
    // A level below 1 is no level: the player is at level 1 (a missing key reads as 0).
    p.current_level = store.GetInt(kCurrentLevel);
    // Checked before the value is raised, so the problem shows the stored number: -3 is reported
    // and then becomes 1, while 0 becomes 1 silently.
    if (p.current_level < 0)
        r.problems.push_back(fmt::format("{}: {} is below 1, read as 1", kCurrentLevel, p.current_level));
    p.current_level = std::max(p.current_level, 1);
    p.lastSave = date(kLastSave, {});
    p.next_life_time = date(kNextLifeTime, {});
    p.daily_raward = date(kDailyReward, DefaultDailyReward(dailyreward_hour));
    p.facebookID = store.GetString(kFacebookID);
    p.inventory = ParseItems(store.GetString(kInventory), kInventory, r.problems);
    p.score = ParseScores(store.GetString(kScore), kScore, r.problems);
    // Stored since the first-time hints came; an older profile has none and has seen none.
    p.hints_seen = ParseHints(store.GetString(kHints), kHints, r.problems);
    return r;
}

bool UserProfileUtils::WriteProfileOnDevice(UserProfile& profile) {
    Engine::World& world = Engine::World::Current();
    // The entries must be set before Save, whose result is returned. Save commits the store as a
    // whole, including keys other code has set in it since the last save.
    Write(profile, world.store(), world.clock());
    return world.store().Save();
}

UserProfile UserProfileUtils::ReadProfileFromDevice() {
    Engine::World& world = Engine::World::Current();
    Reading r = Read(world.store(), world.clock(), DailyRewardHour());
    // Damage does not stop the reading, and the store still holds the original texts at this point
    // because Read changes nothing in it.
    if (!r.problems.empty()) {
        // The damaged texts in full, so a lost piece can still be put back by hand from the log.
        spdlog::warn("the stored profile is damaged; the pieces below are left out, the rest is kept, and "
                     "the store is rewritten at the next save:\n  {}\n  stored inventory: \"{}\"\n  stored "
                     "scores: \"{}\"",
                     fmt::join(r.problems, "\n  "), world.store().GetString(kInventory),
                     world.store().GetString(kScore));
    }
    // The profile is a member of a local object, so a plain return would copy it; the move hands
    // over its strings and vectors.
    return std::move(r.profile);
}

} // namespace Zelk
