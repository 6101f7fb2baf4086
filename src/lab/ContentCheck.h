#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Zelk::Lab {

// What `zelk-lab check` found in a data folder: problems that stop the game from loading it, and what the
// rules cope with at play but an author should look at. Each line names the file, the entry and the field.
struct CheckReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    bool ok() const { return errors.empty(); }
};

// Loads every content file the game loads, uncached, and collects every problem instead of stopping at the
// first. Component types must be registered before (see RegisterGameComponents).
CheckReport CheckContent(const std::filesystem::path& dataDir);

} // namespace Zelk::Lab
