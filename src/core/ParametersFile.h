#pragma once

#include "core/GameParameters.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// Reader of config/parameters.json: one object whose fields are those of GameParameters.
class ParametersFile {
public:
    struct Result {
        GameParameters values;           // defaults wherever the file is silent or wrong
        std::vector<std::string> errors; // "FILE: FIELD: what was expected", all of them
    };

    // The tuning values a play stays sane within (world units and seconds, inclusive).
    struct Range {
        double min, max;
    };
    static constexpr Range chipAcceleration{1, 2000}; // units per second²
    static constexpr Range chipMaxVelocity{1, 200};   // units per second
    static constexpr Range swapDuration{0.05, 2};     // seconds
    static constexpr Range slotOffset{0.1, 10};       // units between cell centres

    // Strict: an unknown field, a wrong type or a value out of range is an error.
    static Result Parse(std::string_view text, const std::string& fileName);
};

} // namespace Zelk
