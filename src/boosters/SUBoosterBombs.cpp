/*
 * Adds a simple bomb and then a cross bomb, waiting for an idle board before each, and takes one
 * wave off the count after the pair.
 */
#include "boosters/SUBoosterBombs.h"

#include "board/FieldAssistant.h"
#include "boosters/BoosterButton.h"

namespace Zelk {

Engine::Routine SUBoosterBombs::Wave() {
    co_await BoosterButton::WaitForIdleBoard(0.3f);
    if (FieldAssistant::main)
        FieldAssistant::main->AddPowerup("SimpleBomb");
    co_await BoosterButton::WaitForIdleBoard(0.3f);
    if (FieldAssistant::main)
        FieldAssistant::main->AddPowerup("CrossBomb");
    --count;
}

} // namespace Zelk
