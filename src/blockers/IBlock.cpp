#include "blockers/IBlock.h"

namespace Zelk {

// Out of line, so the blocker contract's vtable has one home.
IBlock::~IBlock() = default;

} // namespace Zelk
