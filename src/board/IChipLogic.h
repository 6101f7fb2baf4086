#pragma once

#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zelk {

class Chip;

// Chips gathered by one evaluation (what a chip's destruction would take with it). Lives for one step.
using ChipList = std::vector<Chip*>;

// The kind behaviour of a chip: plain chips and power-ups implement it on a component beside the chip.
// An interface rather than a component so a kind can also carry its own base (power-ups derive IBomb).
class IChipLogic {
public:
    virtual ~IChipLogic() = default;

    // The kind's end; the chip runs it to its end before the object goes.
    virtual Engine::Routine Destroying() = 0;
    virtual std::string GetChipType() = 0;
    // Adds every chip this one's destruction would destroy, recursively; returns `stack`.
    virtual ChipList& GetDangeredChips(ChipList& stack) = 0;
    // Whether the chip's destruction takes exactly itself, whatever the board around it, and working that
    // out draws nothing: then its worth depends only on the chip and its cell.
    virtual bool DangersOnlyItself() { return false; }
    virtual bool IsMatchable() = 0;
    virtual std::int32_t GetPotencial() = 0;
    virtual Chip* chip() = 0;
};

// The clip names a kind's chip uses (for authoring).
class IAnimateChip {
public:
    virtual ~IAnimateChip() = default;
    virtual std::vector<std::string> GetClipNames() = 0;
};

} // namespace Zelk
