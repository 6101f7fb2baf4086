#include "board/SlotGravity.h"

#include "blockers/IBlock.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotTeleport.h"
#include "core/Utils.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Zelk {

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
}

void SlotGravity::Update() {
    if (Chip* chip = slot ? slot->chip() : nullptr; chip && !chip->busy())
        GravityReaction();
}

namespace {

// What a slide looks at, by gravity direction: the diagonal it moves along and the side beside it, turned
// one way (left) and the other (right). Worked out once: gravity asks for every resting chip every frame.
struct SlideSides {
    Side leftDiagonal, leftBeside, rightDiagonal, rightBeside;
};

constexpr std::array<SlideSides, 9> slideSides = [] {
    std::array<SlideSides, 9> out{};
    for (std::size_t v = 0; v < out.size(); ++v) {
        const Side g = static_cast<Side>(v);
        out[v] = {Utils::RotateSide(g, 1), Utils::RotateSide(g, 2), Utils::RotateSide(g, -1),
                  Utils::RotateSide(g, -2)};
    }
    return out;
}();

// A value that is no side turns as Null does.
const SlideSides& SlideSidesOf(Side gravity) {
    const auto v = static_cast<std::int32_t>(gravity);
    return slideSides[v >= 0 && v <= 8 ? static_cast<std::size_t>(v) : 0];
}

} // namespace

void SlotGravity::GravityReaction() {
    // Switched off while a branch holds the cell: a chip pushed back to its centre stays caged too.
    if (!enabled())
        return;
    const SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->isPlaying)
        return;
    Slot* here = slot.get();
    if (!here)
        return;
    Chip* chip = here->chip();
    if (!chip || !Chip::gravityBlockers.empty())
        return;
    if (!chip->IsAt(*here))
        return;

    Slot* below = (*here)[gravityDirection];
    if (!below || below->block)
        return;
    if (Chip* other = below->chip()) {
        if (other->busy())
            return;
    } else {
        below->SetChip(chip);
        return;
    }

    const SlideSides& sides = SlideSidesOf(gravityDirection);
    if (Engine::Random::value() > 0.5f) {
        Slide(*here, sides.leftDiagonal, sides.leftBeside);
        Slide(*here, sides.rightDiagonal, sides.rightBeside);
    } else {
        Slide(*here, sides.rightDiagonal, sides.rightBeside);
        Slide(*here, sides.leftDiagonal, sides.leftBeside);
    }
}

bool SlotGravity::Slide(Slot& here, Side diagonal, Side beside) {
    Chip* chip = here.chip();
    if (!chip)
        return false;
    // Only reads until the move: the cheap refusals first (on a full board the target holds a chip).
    Slot* target = here[diagonal];
    if (!target || target->block || target->chip() || !target->GetShadow())
        return false;
    const Slot* down = here[gravityDirection];
    const Slot* side = here[beside];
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
