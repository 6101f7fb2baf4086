#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SpriteRenderer;
}

namespace Zelk {

class Slot;

// The kinds of blocker. A rule that treats one kind apart (a cross bomb's rays pass over branches, the
// ladybird aims at blocks) asks the blocker its kind instead of its class.
enum class BlockKind : std::uint8_t { Block, Branch, Weed };

// The kind's name, as the lab's board reading writes it.
const char* BlockKindName(BlockKind kind);

// Base of every blocker (block, branch, weed): it sits in a cell, on top of or instead of a chip, and
// breaks by hits. The board sets `slot` and `level` before it calls Initialize.
class IBlock : public Engine::Component {
public:
    ~IBlock() override;

    Engine::Ref<Slot> slot; // its cell; the cell's `block` points back here
    std::int32_t level = 1; // hits left

    // One hit; `force` bypasses the once-per-event protection.
    virtual void BlockCrush(bool force) = 0;
    // Whether a match next to this cell hits it too.
    virtual bool CanBeCrushedByNearSlot() = 0;
    virtual void Initialize() = 0;
    // Whether the board places the cell's starting chip under it.
    virtual bool CanItContainChip() = 0;
    // The largest level this kind supports (authoring only).
    virtual std::int32_t GetLevels() = 0;
    virtual BlockKind Kind() const = 0;

    // Whether `block` is a blocker of `kind`; no blocker is none.
    static bool Is(const IBlock* block, BlockKind kind) { return block && block->Kind() == kind; }

    // Shows the picture of layer `level` (1 the last) from `sprites`; a level the template has no picture
    // for keeps the nearest one rather than reading past the list. Blocks and jelly draw their layers so.
    static void ShowLevel(Engine::SpriteRenderer* sr, const std::vector<std::string>& sprites,
                          std::int32_t level);

protected:
    // The session's board-event count, which guards every blocker against a second unforced hit in one
    // event; 0 with no session.
    static std::int32_t CurrentEvent();
};

} // namespace Zelk
