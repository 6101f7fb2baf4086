#include "core/ProjectParameters.h"

#include "core/GameData.h"

#include <spdlog/spdlog.h>

namespace Zelk {

thread_local ProjectParameters* ProjectParameters::main = nullptr;

void ProjectParameters::Awake() {
    main = this;
    if (const GameData* data = GameData::TryGet())
        static_cast<GameParameters&>(*this) = data->parameters;
    else
        spdlog::debug("ProjectParameters: no game data loaded, the defaults apply");
}

void ProjectParameters::OnDestroy() {
    if (main == this)
        main = nullptr;
}

} // namespace Zelk
