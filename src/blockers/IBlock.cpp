/*
 * Holds what the blockers share: the names of their kinds, the current event count and the choice
 * of a level's picture.
 */
#include "blockers/IBlock.h"

#include "engine/SpriteRenderer.h"
#include "session/SessionAssistant.h"

#include <algorithm>

namespace Zelk {

// Out of line, so the blocker contract's vtable has one home.
const char* BlockKindName(BlockKind kind) {
    switch (kind) {
    case BlockKind::Block:
        return "Block";
    case BlockKind::Branch:
        return "Branch";
    case BlockKind::Weed:
        return "Weed";
    }
    return "Blocker";
}

IBlock::~IBlock() = default;

std::int32_t IBlock::CurrentEvent() {
    return SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
}

void IBlock::ShowLevel(Engine::SpriteRenderer* sr, const std::vector<std::string>& sprites,
                       std::int32_t level) {
    // The level is tested before the cast below: 0 would wrap to a huge index and show the last
    // picture.
    if (!sr || sprites.empty() || level < 1)
        return;
    // With two pictures, level 3 gives min(2, 1) = 1, the second one.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(level - 1), sprites.size() - 1);
    sr->sprite = sprites[index];
}

} // namespace Zelk
