#include "session/SessionAssistant.h"

namespace Zelk {

thread_local SessionAssistant* SessionAssistant::main = nullptr;

void SessionAssistant::Awake() {
    main = this;
}

void SessionAssistant::OnDestroy() {
    if (main == this)
        main = nullptr;
}

} // namespace Zelk
