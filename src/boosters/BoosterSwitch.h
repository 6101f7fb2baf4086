#pragma once

#include "boosters/IBoosterLogic.h"
#include "core/Side.h"

namespace Zelk {

class Chip;

// The hand booster: swaps two neighbouring chips the player drags, without needing a match and without
// costing a move. Touch control stays on for the drag, which the hand takes instead of the swap.
class BoosterSwitch : public IBoosterLogic {
public:
    Engine::Ref<Engine::Animation> hand;

    BoosterSwitch() { turnOffController = false; }

    Engine::Routine Logic() override;
    // Gives the player's drags back to the normal swap.
    void Disable() override;

private:
    void Record(Chip* chip, Side side);

    Engine::Ref<Chip> chipA;
    Engine::Ref<Chip> chipB;
    Side side = Side::Null;
    int recorder_ = 0;
};

} // namespace Zelk
