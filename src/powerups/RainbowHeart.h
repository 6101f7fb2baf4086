#pragma once

#include "engine/Ref.h"
#include "powerups/IBomb.h"

#include <vector>

namespace Zelk {

// The heart that sends six lightning branches on random walks over the board; mixed, every branch ends by
// leaving the other power-up at its last cell and setting it off.
class RainbowHeart : public IBomb {
public:
    // Every chip a branch of this heart has taken, shared by all six so none is taken twice.
    std::vector<Engine::Ref<Chip>> chips;
    // Branches still walking; -1 once the last has seen them all finish.
    std::int32_t branchCount = 0;

    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "RainbowHeart"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override;
    std::vector<std::string> GetClipNames() override { return {"Destroying", "Match"}; }
    std::int32_t GetBranchCount() const { return 6; }

    void RainbowMix(Chip& secondary);
    Engine::Routine DestroyChipFunction(std::string powerup);
    Engine::Routine LightningBranch(std::string powerup);

protected:
    std::string CreationSound() const override { return "RainbowHeartCreate"; }

private:
    bool Taken(const Chip* c) const;
    // Set by the mix, which removes the heart itself; a single explosion leaves that to the chip.
    bool mixing_ = false;
};

} // namespace Zelk
