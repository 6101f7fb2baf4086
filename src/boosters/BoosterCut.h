#pragma once

#include "boosters/IBoosterLogic.h"

namespace Zelk {

// The spoon booster: destroys what one cell holds: its blocker, a jelly layer and its chip (never a sugar
// drop).
class BoosterCut : public IBoosterLogic {
public:
    Engine::Ref<Engine::Animation> spoon;

    Engine::Routine Logic() override;
};

} // namespace Zelk
