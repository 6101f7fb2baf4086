#pragma once

#include "powerups/IBomb.h"

namespace Zelk {

// The bomb that takes every chip of one colour drawn at random; mixed, every chip of the other power-up's
// colour becomes such a power-up, and two of them together clear the whole board.
class UltraColorBomb : public IBomb {
public:
    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "UltraColorBomb"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return false; }
    std::int32_t GetPotencial() override;
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    void UltraColorMix(Chip& secondary);
    // The mix's work, also the end of the single explosion with the bomb's own chip as the secondary.
    Engine::Routine UltraColorMixRoutine(Engine::Ref<Chip> secondary, std::string secondaryType,
                                         std::int32_t secondaryId);

protected:
    std::string CreationSound() const override { return "CreateColorBomb"; }
};

} // namespace Zelk
