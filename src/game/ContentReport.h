#pragma once

#include <string>
#include <vector>

namespace Zelk {

// What reading a data folder found: problems that stop the game from starting on it, and what the rules
// cope with at play but an author should look at. Each line names the file, the entry and the field.
struct ContentReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    bool ok() const { return errors.empty(); }
};

} // namespace Zelk
