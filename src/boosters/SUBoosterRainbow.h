#pragma once

#include "boosters/SUBoosterWorker.h"

namespace Zelk {

// "rainbow": a rainbow heart per wave, four waves.
class SUBoosterRainbow : public SUBoosterWorker {
public:
    const char* ItemId() const override { return "rainbow"; }

protected:
    Engine::Routine Wave() override;
};

} // namespace Zelk
