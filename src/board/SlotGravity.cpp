#include "board/SlotGravity.h"

#include "blockers/IBlock.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotTeleport.h"
#include "core/Utils.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <vector>

namespace Zelk {

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
}

void SlotGravity::Update() {
    if (Chip* chip = slot ? slot->chip() : nullptr; chip && !chip->busy())
        GravityReaction();
}

void SlotGravity::GravityReaction() {
    // Switched off while a branch holds the cell: a chip pushed back to its centre stays caged too.
    if (!enabled())
        return;
    const SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->isPlaying || !slot)
        return;
    Chip* chip = slot->chip();
    if (!chip || !Chip::gravityBlockers.empty())
        return;
    if (!chip->IsAt(*slot))
        return;

    Slot* below = (*slot)[gravityDirection];
    if (!below || below->block)
        return;
    if (Chip* other = below->chip()) {
        if (other->busy())
            return;
    } else {
        below->SetChip(chip);
        return;
    }

    if (Engine::Random::value() > 0.5f) {
        SlideLeft();
        SlideRight();
    } else {
        SlideRight();
        SlideLeft();
    }
}

bool SlotGravity::SlideLeft() {
    return Slide(Utils::RotateSide(gravityDirection, 1), Utils::RotateSide(gravityDirection, 2));
}

bool SlotGravity::SlideRight() {
    return Slide(Utils::RotateSide(gravityDirection, -1), Utils::RotateSide(gravityDirection, -2));
}

bool SlotGravity::Slide(Side diagonal, Side beside) {
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip)
        return false;
    // Only reads until the move: the cheap refusals first (on a full board the target holds a chip).
    Slot* target = (*slot)[diagonal];
    if (!target || target->block || target->chip() || !target->GetShadow())
        return false;
    const Slot* down = (*slot)[gravityDirection];
    const Slot* side = (*slot)[beside];
    const bool cornerOpen = (down && (*down)[beside]) || (side && (*side)[gravityDirection]);
    if (!cornerOpen || target->GetChipShadow())
        return false;
    target->SetChip(chip);
    return true;
}

namespace {

// One walk down from a generator, clearing the shadow of every cell it reaches.
void Light(Slot* generator, bool followTeleports) {
    std::vector<const Slot*> visited;
    Slot* current = generator;
    while (current && !current->block && current->slotGravity &&
           (followTeleports || current->slotGravity->shadow) &&
           std::find(visited.begin(), visited.end(), current) == visited.end()) {
        current->slotGravity->shadow = false;
        visited.push_back(current);
        const SlotTeleport* teleport = current->slotTeleport.get();
        if (followTeleports && teleport && teleport->target)
            current = teleport->target.get();
        else
            current = (*current)[current->slotGravity->gravityDirection];
    }
    if (generator->slotGravity)
        generator->slotGravity->shadow = false;
}

} // namespace

void SlotGravity::Reshading() {
    std::vector<Slot*> generators;
    bool anyTeleport = false;
    for (auto& [coord, ref] : Slot::all) {
        Slot* s = ref.get();
        if (!s)
            continue;
        if (s->slotGravity)
            s->slotGravity->shadow = true;
        if (s->generator)
            generators.push_back(s);
        if (s->slotTeleport)
            anyTeleport = true;
    }
    for (Slot* g : generators)
        Light(g, false);
    if (anyTeleport)
        for (Slot* g : generators)
            Light(g, true);
}

} // namespace Zelk
