/*
 * Adds the tuning record's component type to the process-wide registry under a fixed name, once
 * however many callers ask.
 */
#include "core/CoreComponents.h"

#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

void RegisterCoreComponents() {
    static std::once_flag once;
    std::call_once(once,
                   [] { Engine::ComponentRegistry::Instance().Add<ProjectParameters>("ProjectParameters"); });
}

} // namespace Zelk
