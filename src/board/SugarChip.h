#pragma once

#include "board/IChipLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>

namespace Zelk {

// A sugar drop: nothing on the board can destroy it; it leaves only at an exit cell, once the board is
// still, and counts towards the sugar drop target.
class SugarChip : public Engine::Component, public IChipLogic, public IAnimateChip {
public:
    // Sugar drops alive on the board; generators drop a new one when none is left.
    static thread_local std::int32_t live_count;

    bool live() const { return live_; }
    void SetLive(bool value);

    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "Sugar"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return false; }
    std::int32_t GetPotencial() override { return 0; }
    Chip* chip() override { return chip_.get(); }
    std::vector<std::string> GetClipNames() override { return {}; }

protected:
    void Update() override;
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Chip> chip_;
    bool live_ = false;
};

} // namespace Zelk
