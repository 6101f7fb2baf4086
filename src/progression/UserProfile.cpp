/*
 * Linear searches over small vectors of pairs stand behind the item and score methods, which work
 * in memory only; storing the record is left to UserProfileUtils. A lookup stops at the first
 * match, so an identifier or level number must occur once: the setters keep this by searching
 * before they append, and code that adds to the public vectors directly must do the same.
 */
#include "progression/UserProfile.h"

#include <algorithm>
#include <fmt/format.h>

namespace Zelk {

std::int32_t UserProfile::GetItemCount(std::string_view id) const {
    const auto it =
        std::find_if(inventory.begin(), inventory.end(), [&](const auto& e) { return e.first == id; });
    return it == inventory.end() ? 0 : it->second;
}

void UserProfile::SetItemCount(std::string_view id, std::int32_t count) {
    const auto it =
        std::find_if(inventory.begin(), inventory.end(), [&](const auto& e) { return e.first == id; });
    if (it == inventory.end())
        inventory.emplace_back(std::string(id), count);
    else
        it->second = count;
}

std::int32_t UserProfile::GetScore(std::int32_t level_number) const {
    const auto it =
        std::find_if(score.begin(), score.end(), [&](const auto& e) { return e.first == level_number; });
    return it == score.end() ? 0 : it->second;
}

void UserProfile::SetScore(std::int32_t level_number, std::int32_t value) {
    auto it =
        std::find_if(score.begin(), score.end(), [&](const auto& e) { return e.first == level_number; });
    if (it == score.end()) {
        // A new entry starts at 0 and then goes through the same maximum, so a first value of -5
        // is stored as 0. Appending invalidates the iterator, so it is taken again from the new
        // end.
        score.emplace_back(level_number, 0);
        it = std::prev(score.end());
    }
    it->second = std::max(it->second, value);
}

bool UserProfile::HasSeenHint(std::string_view id) const {
    return std::find(hints_seen.begin(), hints_seen.end(), id) != hints_seen.end();
}

bool UserProfile::MarkHintSeen(std::string_view id) {
    if (HasSeenHint(id))
        return false;
    hints_seen.emplace_back(id);
    return true;
}

bool UserProfile::IsEmpty() const {
    // An empty inventory passes the test, and so does an entry spent down to 0.
    return current_level <= 1 &&
           std::none_of(inventory.begin(), inventory.end(), [](const auto& e) { return e.second >= 1; });
}

std::string UserProfile::ToString() const {
    return fmt::format("Name: {}, Facebook ID: {}, Current level: {}, Score count: {}, Last save: {}, "
                       "Next life time: {}, Daily reward: {}",
                       name, facebookID, current_level, score.size(), lastSave.ToString(),
                       next_life_time.ToShortDateString(), daily_raward.ToShortDateString());
}

} // namespace Zelk
