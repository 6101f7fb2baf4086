/*
 * Sends a resting chip to a distant cell. Awake ties the teleport to its own cell, Initialize must
 * then resolve the destination, and Update hands a ready chip to AnimationAssistant, at most once
 * per delay.
 */
#include "board/SlotTeleport.h"

#include "board/AnimationAssistant.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <algorithm>

namespace Zelk {

void SlotTeleport::Awake() {
    slot = GetComponent<Slot>();
    if (slot)
        slot->slotTeleport = this;
}

void SlotTeleport::Initialize() {
    target = Slot::GetSlot(target_postion);
    if (!target) {
        // Cleared only while it still names this teleport, so another one registered on the cell
        // keeps its link.
        if (slot && slot->slotTeleport == this)
            slot->slotTeleport = nullptr;
        Engine::Destroy(this);
        return;
    }
    target->teleportTarget = true;
    const Engine::Ref<SlotTeleport> self(this);
    if (std::find(target->teleportSources.begin(), target->teleportSources.end(), self) ==
        target->teleportSources.end())
        target->teleportSources.push_back(self);
}

bool SlotTeleport::Ready() const {
    if (!target || !slot)
        return false;
    const Chip* chip = slot->chip();
    return chip && !chip->busy() && chip->IsAtHome() && !target->chip() && !slot->block && !target->block;
}

bool SlotTeleport::WouldAct() const {
    return isActiveAndEnabled() && Ready();
}

void SlotTeleport::Update() {
    // Each of these changes wakes the teleport: its cell's chip or blocker, the chip's end of being busy
    // (it is home then), the destination's chip or blocker.
    if (!Ready()) {
        SleepUpdate();
        return;
    }
    Chip* chip = slot->chip();
    const double now = Engine::Time::time();
    // Counted from the last jump: with delay 0.15 and a jump at 10.0, a chip ready at 10.05 waits
    // until about 10.15. This return does not sleep, because passing time is not among the changes
    // that wake it.
    if (!Engine::Time::Reached(now - lastTime, delay))
        return;
    lastTime = now;
    if (AnimationAssistant::main)
        AnimationAssistant::main->TeleportChip(chip, target.get());
}

} // namespace Zelk
