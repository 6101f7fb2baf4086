#pragma once

#include "engine/Content.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Zelk::LabCommands {

// Lets the bot play a level once and writes the replay of it to `out`; the exit code. Soak records the
// play that broke a rule with it.
int RecordPlay(const Engine::Content& content, const std::filesystem::path& data, const std::string& spec,
               std::uint64_t seed, double temperature, const std::filesystem::path& out);

} // namespace Zelk::LabCommands
