#include "core/CoreComponents.h"

#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <mutex>

namespace Zelk {

void RegisterCoreComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::World::AddResetHook([] {
            LevelProfile::main.reset();
            ProjectParameters::main = nullptr;
            SessionAssistant::main = nullptr;
            ProfileAssistant::main = nullptr;
            UIAssistant::main = nullptr;
            UIAssistant::onShowPage.clear();
            CPanel::uiAnimation = 0;
        });
    });
}

} // namespace Zelk
