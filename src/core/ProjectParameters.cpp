/*
 * On waking, overwrites just the GameParameters part of the service with the loaded game data's
 * values, if any.
 */
#include "core/ProjectParameters.h"

#include "core/GameData.h"

#include <spdlog/spdlog.h>

namespace Zelk {

void ProjectParameters::Awake() {
    if (const GameData* data = GameData::TryGet())
        static_cast<GameParameters&>(*this) = data->parameters;
    else
        spdlog::debug("ProjectParameters: no game data loaded, the defaults apply");
}

} // namespace Zelk
