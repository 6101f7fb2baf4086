/*
 * Looks up a destination cell by coordinate, then hands resting chips to AnimationAssistant
 * whenever that cell is empty and neither end is blocked. Slot::Initialize starts the lookup once
 * its table is filled.
 */
#include "board/SlotTeleport.h"

#include "board/AnimationAssistant.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace Zelk {

void SlotTeleport::Awake() {
    slot = GetComponent<Slot>();
    if (slot)
        slot->slotTeleport = this;
}

void SlotTeleport::Initialize() {
    target = Slot::GetSlot(target_postion);
    if (!target) {
        // The cell lets go of this component before it is destroyed, but only if it refers to this
        // one.
        if (slot && slot->slotTeleport == this)
            slot->slotTeleport = nullptr;
        Engine::Destroy(this);
        return;
    }
    target->teleportTarget = true;
}

void SlotTeleport::Update() {
    if (!target || !slot)
        return;
    Chip* chip = slot->chip();
    if (!chip || chip->busy() || !chip->IsAtHome() || target->chip() || slot->block || target->block)
        return;
    const double now = Engine::Time::time();
    if (!Engine::Time::Reached(now - lastTime, delay))
        return;
    lastTime = now;
    if (AnimationAssistant::main)
        AnimationAssistant::main->TeleportChip(chip, target.get());
}

} // namespace Zelk
