#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelk {

// The player's progress. Items are counted by text identifier ("life", "seed", boosters ...).
class UserProfile {
public:
    // In the order the items were first added: the stored form lists them in that order.
    std::vector<std::pair<std::string, std::int32_t>> inventory;

    // 0 for an item never stored; reading creates no entry.
    std::int32_t GetItemCount(std::string_view id) const;
    // Creates the entry when absent. Any count is kept, 0 and negative ones included; entries stay.
    void SetItemCount(std::string_view id, std::int32_t count);
};

} // namespace Zelk
