#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zelk {

// One sector of the spin wheel.
struct SpinWheelReward {
    std::string icon;               // sprite name
    std::vector<std::string> items; // "id:count" each, the stored inventory's syntax ("life:1")
    std::int32_t probability = 1;   // weight among the sectors
};

} // namespace Zelk
