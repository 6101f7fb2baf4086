#pragma once

#include "powerups/IBomb.h"

namespace Zelk {

// The bomb that takes its eight neighbours; two of them swapped together blast a diamond of 25 cells.
class SimpleBomb : public IBomb {
public:
    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "SimpleBomb"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override { return 7; }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    // The neighbour hit of the single explosion: its chip, then its blocker and jelly.
    void NeighborMustDie(int2 coord);
    // The strong hit of the double mix: forced blocker, jelly, jam even on an empty cell, then the chip.
    void Crush(int2 coord);
    void SimpleMix(Chip& secondary);

protected:
    void Awake() override;
    std::string CreationSound() const override { return "CreateBomb"; }

private:
    Engine::Routine SimpleMixRoutine();
};

} // namespace Zelk
