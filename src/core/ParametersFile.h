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

    // Strict: an unknown field, a wrong type or a value out of range is an error.
    static Result Parse(std::string_view text, const std::string& fileName);
};

} // namespace Zelk
