#include "ui/UiComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/UIAssistant.h"

#include <mutex>

namespace Zelk {

void RegisterUiComponents() {
    static std::once_flag once;
    std::call_once(once, [] { Engine::ComponentRegistry::Instance().Add<UIAssistant>("UIAssistant"); });
}

} // namespace Zelk
