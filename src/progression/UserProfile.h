#pragma once

#include "engine/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelk {

// The player's progress: the highest open level, the best score of every level played, the counted
// items ("life", "seed", boosters ...), and the two moments of the clock: when the next life is due and
// from when the daily reward may be taken.
class UserProfile {
public:
    Engine::DateTime lastSave; // the last write to the device, in universal time
    std::string name;          // stored and read back; nothing in the game changes it
    // The highest level the player may play; every level above it is locked.
    std::int32_t current_level = 1;
    Engine::DateTime next_life_time; // local time at which the life clock adds the next life
    Engine::DateTime daily_raward;   // local time from which the daily reward may be taken
    // In the order the items were first added: the stored form lists them in that order.
    std::vector<std::pair<std::string, std::int32_t>> inventory;
    // Best score by level number, in the order the levels were first scored (the stored order).
    std::vector<std::pair<std::int32_t, std::int32_t>> score;
    std::string facebookID; // stored and read back; nothing in the game changes it
    // The first-time hints the player has been shown (config/hints.json identifiers), in the order shown.
    std::vector<std::string> hints_seen;

    // The item counts by identifier, read and written as profile["life"] is elsewhere.
    // 0 for an item never stored; reading creates no entry.
    std::int32_t GetItemCount(std::string_view id) const;
    // Creates the entry when absent. Any count is kept, 0 and negative ones included; entries stay.
    void SetItemCount(std::string_view id, std::int32_t count);

    // 0 for a level never scored; reading creates no entry.
    std::int32_t GetScore(std::int32_t level_number) const;
    // Keeps the better of the stored score and `value`: a best score never goes down.
    void SetScore(std::int32_t level_number, std::int32_t value);

    bool HasSeenHint(std::string_view id) const;
    // Adds the hint once; false when it was there already.
    bool MarkHintSeen(std::string_view id);

    // Nothing won yet: at most level 1 open and no item counted 1 or more. Scores are not looked at.
    bool IsEmpty() const;

    // The record in one line for the log.
    std::string ToString() const;
};

} // namespace Zelk
