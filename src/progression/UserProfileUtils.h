#pragma once

#include "progression/UserProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Clock;
class KeyValueStore;
} // namespace Engine

namespace Zelk {

// The profile in the device store, one field per key. docs/profile-format.md has every key and its text.
class UserProfileUtils {
public:
    static constexpr const char* kName = "Profile_name";
    static constexpr const char* kCurrentLevel = "Profile_current_level";
    static constexpr const char* kLastSave = "Profile_last_save";
    static constexpr const char* kNextLifeTime = "Profile_next_life_time";
    static constexpr const char* kDailyReward = "Profile_daily_raward";
    static constexpr const char* kFacebookID = "Profile_facebookID";
    static constexpr const char* kInventory = "Profile_inventory";
    static constexpr const char* kScore = "Profile_score";
    static constexpr const char* kHints = "Profile_hints";

    // Into the current world's store, on its clock: stamps lastSave with the universal time, writes every
    // key in the order above, then flushes the store once. False when the flush failed: the profile is
    // then not on the device yet (the store keeps it for its next save).
    static bool WriteProfileOnDevice(UserProfile& profile);
    // From the current world's store: a missing key gives its field's default, and a stored text that
    // does not read loses only its bad piece (logged once, here). The store is not changed.
    static UserProfile ReadProfileFromDevice();

    // The same on a store and clock of the caller's (zelk-lab profile). Write does not flush.
    static void Write(UserProfile& profile, Engine::KeyValueStore& store, const Engine::Clock& clock);
    struct Reading {
        UserProfile profile;
        // One line per piece that was left out: the key, the piece and why.
        std::vector<std::string> problems;
    };
    static Reading Read(const Engine::KeyValueStore& store, const Engine::Clock& clock,
                        std::int32_t dailyreward_hour);

    // The texts of the stored form, also the form of the authored first-start items: "id:count" pieces
    // joined by ";". A piece without exactly one ":", with a count that is not a 32-bit decimal, or with
    // an identifier already read is skipped and described in `problems` (prefixed with `key`).
    using Items = std::vector<std::pair<std::string, std::int32_t>>;
    using Scores = std::vector<std::pair<std::int32_t, std::int32_t>>;
    static std::string FormatItems(const Items& items);
    static std::string FormatScores(const Scores& scores);
    static Items ParseItems(std::string_view text, std::string_view key, std::vector<std::string>& problems);
    static Scores ParseScores(std::string_view text, std::string_view key,
                              std::vector<std::string>& problems);
    // The hints seen: identifiers joined by ";". An empty piece, one with a ':' or one read before is
    // skipped and described in `problems`.
    static std::string FormatHints(const std::vector<std::string>& hints);
    static std::vector<std::string> ParseHints(std::string_view text, std::string_view key,
                                               std::vector<std::string>& problems);
    // A stored date: the packed value (see Engine::Clock::ToBinary) as a signed decimal. Empty, with a
    // problem, when the text is not such a number or the date lies outside the calendar.
    static std::optional<Engine::DateTime> ParseDate(std::string_view text, std::string_view key,
                                                     const Engine::Clock& clock,
                                                     std::vector<std::string>& problems);
    // The daily reward of a profile that never took one: 1971-01-01 at the renewal hour, so the reward is
    // there on the first day.
    static Engine::DateTime DefaultDailyReward(std::int32_t dailyreward_hour);
};

} // namespace Zelk
