#pragma once

#include "boosters/SUBoosterWorker.h"

namespace Zelk {

// "bombs": a simple bomb and a cross bomb per wave, four waves.
class SUBoosterBombs : public SUBoosterWorker {
public:
    const char* ItemId() const override { return "bombs"; }

protected:
    Engine::Routine Wave() override;
};

} // namespace Zelk
