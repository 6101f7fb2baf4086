#pragma once

#include <nlohmann/json.hpp>

namespace Zelk::LabCommands {

// A level's state as run and replay print it: JSON with every board row on one line, or a few lines of
// figures and the board drawn in the level format's letters.
void PrintState(nlohmann::ordered_json state, bool json);

} // namespace Zelk::LabCommands
