#pragma once

#include <spdlog/spdlog.h>

namespace Engine {

// Sets up the game's log on stderr. Debug output is off unless asked for; quiet failures of the rules
// (unknown pages, templates, levels) are logged at debug level.
void SetupLogging(spdlog::level::level_enum level = spdlog::level::info);

} // namespace Engine
