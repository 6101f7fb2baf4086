#pragma once

#include "board/IChipLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Zelk {

// An obstacle that falls like a chip, never matches, and breaks when a match happens beside it or a
// power-up hits it.
class StoneChip : public Engine::Component, public IChipLogic, public IAnimateChip {
public:
    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "Stone"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return false; }
    std::int32_t GetPotencial() override { return 1; }
    Chip* chip() override { return chip_.get(); }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

protected:
    void Awake() override;

private:
    Engine::Ref<Chip> chip_;
};

} // namespace Zelk
