#include "blockers/IBlock.h"

#include "session/SessionAssistant.h"

namespace Zelk {

// Out of line, so the blocker contract's vtable has one home.
IBlock::~IBlock() = default;

std::int32_t IBlock::CurrentEvent() {
    return SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
}

} // namespace Zelk
