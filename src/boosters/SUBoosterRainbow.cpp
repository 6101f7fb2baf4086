/*
 * Adds one rainbow heart once the board is idle, then takes one wave off the count.
 */
#include "boosters/SUBoosterRainbow.h"

#include "board/FieldAssistant.h"
#include "boosters/BoosterButton.h"

namespace Zelk {

Engine::Routine SUBoosterRainbow::Wave() {
    co_await BoosterButton::WaitForIdleBoard(0.3f);
    if (FieldAssistant::main)
        FieldAssistant::main->AddPowerup("RainbowHeart");
    --count;
}

} // namespace Zelk
