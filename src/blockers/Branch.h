#pragma once

#include "blockers/IBlock.h"
#include "engine/Ref.h"

#include <cstdint>

namespace Zelk {

class SlotGravity;

// A one-hit cage over a chip: while it stands, its cell's gravity is off, so the chip stays put and nothing
// falls through. Only a hit on its own cell breaks it; a match beside it does not.
class Branch : public IBlock {
public:
    std::int32_t eventCountBorn = 0;
    bool destroying = false; // kept for the contract's shape; a branch goes on its first effective hit
    Engine::Ref<SlotGravity> gravity;

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return false; }
    bool CanItContainChip() override { return true; }
    BlockKind Kind() const override { return BlockKind::Branch; }
    std::int32_t GetLevels() override { return 1; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReleaseGravity();
};

} // namespace Zelk
