#pragma once

#include "boosters/IBoosterLogic.h"

namespace Zelk {

// The finger booster: turns a plain chip into a random power-up of its colour, two seconds after the tap.
class BoosterFinger : public IBoosterLogic {
public:
    Engine::Ref<Engine::Animation> finger;

    Engine::Routine Logic() override;
};

} // namespace Zelk
