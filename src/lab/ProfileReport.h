#pragma once

#include "progression/UserProfile.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {
class Clock;
class KeyValueStore;
} // namespace Engine

namespace Zelk::Lab {

// The player's progress as the lab shows and edits it (zelk-lab profile, run and play).
class ProfileReport {
public:
    // current_level, lives, next_life_time and daily_reward (local times as "2026-12-24T09:30:00"),
    // daily_reward_available, inventory, score (by level number), name and facebookID when set. Texts are
    // made valid UTF-8 whatever bytes the store holds; not_utf8 then says which were changed.
    static nlohmann::ordered_json Json(const UserProfile& profile, const Engine::Clock& clock);

    // Sets one stored field, checked as the game's reader checks it, and leaves every other key as it
    // is. KEY is a field of the profile (current_level, next_life_time, daily_raward, inventory, score,
    // name, facebookID, lastSave), its stored key (Profile_…), or FirstPass; dates are local times written
    // "2026-12-24T09:30:00". Returns what is wrong, or "" when the value was set (not yet saved).
    static std::string Set(Engine::KeyValueStore& store, const Engine::Clock& clock,
                           const std::string& keyValue);
};

// The stored keys of the player's progress copied out of a store, so that plays running side by side can
// each start from them in a store of their own.
class StoredProgress {
public:
    static StoredProgress Read(const Engine::KeyValueStore& store);
    void WriteInto(Engine::KeyValueStore& store) const;

private:
    std::vector<std::pair<std::string, std::variant<std::string, int>>> values_;
};

} // namespace Zelk::Lab
