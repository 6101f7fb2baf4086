#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "powerups/IBomb.h"

#include <vector>

namespace Zelk {

// The power-up that lifts off, flies on a curve to the cell that serves the level's goal best and crushes
// it; it may carry another kind (its seed) and leave that at the target first. Ladybirds on their way hold
// their targets in a shared list, so no two choose the same cell.
class Ladybird : public IBomb {
public:
    // Targets of the ladybirds in flight, shared by all of them.
    static thread_local std::vector<Engine::Ref<Slot>> targetStack;

    std::int32_t branchCount = 0;
    // The part that turns toward the direction of flight.
    Engine::Ref<Engine::GameObject> directionSprite;
    // The chosen target; may be given before the ladybird is set off.
    Engine::Ref<Slot> target;
    // The kind to leave at the target on arrival; empty for none.
    std::string seed;

    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "Ladybird"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override { return 15; }
    std::vector<std::string> GetClipNames() override { return {"Destroying", "Flying"}; }

    // Chooses a target, reserves it and returns it; null only when every cell is reserved already.
    Slot* FindTarget();
    // The target's hit; false outside the board.
    bool Crush(int2 coord);
    // Whether a cell can hold a chip: it has no blocker, or one that keeps a chip (a branch).
    static bool HoldsAChip(const Slot& slot);
    // The cell nearest to `from` (the first in board order of equals) that can take a seed: it can hold a
    // chip, is not another ladybird's target, and holds nothing or a chip free to be replaced. Null for none.
    static Slot* NearestCellForTheSeed(int2 from);
    void LadybirdsMix(Chip& secondary);

    static void ResetAll() { targetStack.clear(); }

protected:
    std::string CreationSound() const override { return "LadybirdCreate"; }
    void OnDestroy() override;

private:
    Engine::Routine LadybirdsMixRoutine(std::string secondaryType, std::int32_t secondaryId);
    void Release();
};

} // namespace Zelk
