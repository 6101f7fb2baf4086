#include "progression/UserProfile.h"

#include <algorithm>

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

} // namespace Zelk
