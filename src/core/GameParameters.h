#pragma once

#include "core/Feedback.h"
#include "core/SpinWheelReward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zelk {

// The game's tuning values as authored in config/parameters.json; ProjectParameters carries them in a
// world. Every field keeps its default when the file leaves it out.
struct GameParameters {
    bool square_combination = true;   // carried only: the session keeps its own switch
    float chip_acceleration = 20;     // units per second², falling chips
    float chip_max_velocity = 17;     // units per second
    float swap_duration = 0.2f;       // seconds
    std::int32_t refilling_time = 30; // minutes for one life
    std::int32_t dailyreward_hour = 10;
    std::int32_t lifes_limit = 5;
    float slot_offset = 0.7f; // world units between neighbouring cell centres
    float music_volume_max = 0.4f;
    std::string ios_AppID;
    std::vector<SpinWheelReward> spinWheelRewards;
    std::vector<Feedback> feedbacks; // ComboFeedback::Feedback

    // The wheel turns eight sectors.
    static constexpr std::size_t wheelSectors = 8;
};

} // namespace Zelk
