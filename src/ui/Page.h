#pragma once

#include <string>
#include <vector>

namespace Zelk {

// A named page: the panels it shows, the ones it leaves as they are, its music and its time scale.
// Pages are game data (data/ui); panels are named by their objects' names.
struct Page {
    std::string name{};
    std::vector<std::string> panels{};
    std::vector<std::string> ignoring_panels{};
    std::string soundtrack = "-"; // "-": the music goes on as it is
    bool default_page = false;
    bool setTimeScale = false;
    float timeScale = 1;
};

} // namespace Zelk
