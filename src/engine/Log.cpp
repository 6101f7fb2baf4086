/*
 * Makes a coloured stderr logger the default of spdlog.
 */
#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine {

void SetupLogging(spdlog::level::level_enum level) {
    // Registering a name twice throws in spdlog, so a repeated call reuses the logger.
    auto logger = spdlog::get("zelk");
    if (!logger)
        logger = spdlog::stderr_color_mt("zelk");
    logger->set_pattern("[%l] %v");
    logger->set_level(level);
    spdlog::set_default_logger(logger);
}

} // namespace Engine
