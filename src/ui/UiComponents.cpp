#include "ui/UiComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <mutex>

namespace Zelk {

void RegisterUiComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::ComponentRegistry::Instance().Add<UIAssistant>("UIAssistant");
        // The interface's class-wide notifications outlive no world: their listeners (the camera, the
        // field background, boosters) belong to the world that added them.
        Engine::World::AddResetHook([] {
            UIAssistant::onShowPage.clear();
            UIAssistant::onScreenResize.RemoveAllListeners();
            CPanel::uiAnimation = 0;
        });
    });
}

} // namespace Zelk
