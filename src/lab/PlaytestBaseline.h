#pragma once

#include "lab/WinRate.h"

#include <map>
#include <string>
#include <string_view>

namespace Zelk::Lab {

// An earlier run's win rates, read from its JSON report (`play --json` or `merge --json`), for the
// designers' page to compare a run with: per level the change and its interval.
struct PlaytestBaseline {
    std::string file;
    std::string build; // the build that played it, when the report names one
    int plays = 0;
    std::map<std::string, WinRate> levels; // by level as the report names it: "3", "levels/new.json"

    // A report is outside input: the fields the comparison uses are checked (others are the report's own
    // figures and are left alone), and a problem names the file and the field
    // (`old.json: levels[2].wins: expected a whole number from 0 to 50, got "x"`). Throws
    // std::runtime_error with that line.
    static PlaytestBaseline FromJson(std::string_view text, const std::string& file);
};

} // namespace Zelk::Lab
