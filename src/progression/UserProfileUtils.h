#pragma once

#include "progression/UserProfile.h"

namespace Zelk {

// Writes the profile into the device store of the current world, one field per key.
class UserProfileUtils {
public:
    static constexpr const char* kName = "Profile_name";
    static constexpr const char* kCurrentLevel = "Profile_current_level";
    static constexpr const char* kFacebookID = "Profile_facebookID";
    static constexpr const char* kInventory = "Profile_inventory";
    static constexpr const char* kScore = "Profile_score";

    // Writes every field the record holds and then flushes the store once. The inventory and the scores
    // are stored as "id:count" pieces joined by ";" in the order of the record, "" when empty. The save
    // time and the clock times ("Profile_last_save", "Profile_next_life_time", "Profile_daily_raward")
    // come with the life clock; until then their keys are left as they are.
    static void WriteProfileOnDevice(UserProfile& profile);
};

} // namespace Zelk
