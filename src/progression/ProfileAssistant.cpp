#include "progression/ProfileAssistant.h"

namespace Zelk {

thread_local ProfileAssistant* ProfileAssistant::main = nullptr;

void ProfileAssistant::Awake() {
    main = this;
}

void ProfileAssistant::OnDestroy() {
    if (main == this)
        main = nullptr;
}

} // namespace Zelk
