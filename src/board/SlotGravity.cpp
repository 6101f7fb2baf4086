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

thread_local std::uint64_t SlotGravity::reactions = 0;

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
}

void SlotGravity::OnEnable() {
    WakeUpdate(); // a branch let go of the cell
}

void SlotGravity::Update() {
    ++reactions;
    // Without a chip, or with a busy one, there is nothing to do until the cell gets a chip or the chip
    // stops being busy, and both wake the cell.
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || chip->busy() || !React())
        SleepUpdate();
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

bool SlotGravity::WouldAct() const {
    const Slot* here = slot.get();
    const Chip* chip = here ? here->chip() : nullptr;
    if (!chip || chip->busy() || !enabled())
        return false;
    const SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->isPlaying || !Chip::gravityBlockers.empty())
        return false;
    if (!chip->IsAt(*here))
        return false;
    const Slot* below = (*here)[gravityDirection];
    if (!below || below->block)
        return false;
    const Chip* other = below->chip();
    if (!other)
        return true;
    if (other->busy())
        return false;
    const SlideSides& sides = SlideSidesOf(gravityDirection);
    return Slidable(*here, sides.leftDiagonal, sides.leftBeside) == SlideWay::Open ||
           Slidable(*here, sides.rightDiagonal, sides.rightBeside) == SlideWay::Open;
}

bool SlotGravity::React() {
    // Switched off while a branch holds the cell: a chip pushed back to its centre stays caged too.
    if (!enabled())
        return false; // switching it on again wakes it (OnEnable)
    const SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->isPlaying)
        return true; // waited out awake: nothing wakes the cells when play starts
    Slot* here = slot.get();
    if (!here)
        return false;
    Chip* chip = here->chip();
    if (!chip)
        return false;
    if (!Chip::gravityBlockers.empty())
        return true; // waited out awake, as above
    // A chip on its way home: it lands (stops being busy) or is taken, and either wakes the cell.
    if (!chip->IsAt(*here))
        return false;

    Slot* below = (*here)[gravityDirection];
    // The links are cut only while the board is built; a blocker coming or going wakes the cells around.
    if (!below || below->block)
        return false;
    if (Chip* other = below->chip()) {
        if (other->busy())
            return false; // it stops being busy, or leaves, and wakes the cells around its cell
    } else {
        below->SetChip(chip);
        return true;
    }

    // The chip rests on a resting chip: it may slide down either diagonal. A number is drawn only when both
    // ways are open, to choose between them (above one half the left first); with one way open the chip
    // takes it, and with none it stays and draws nothing.
    const SlideSides& sides = SlideSidesOf(gravityDirection);
    const SlideWay left = Slidable(*here, sides.leftDiagonal, sides.leftBeside);
    const SlideWay right = Slidable(*here, sides.rightDiagonal, sides.rightBeside);
    Slot* to = nullptr;
    if (left == SlideWay::Open && right == SlideWay::Open)
        to = (*here)[Engine::Random::value() > 0.5f ? sides.leftDiagonal : sides.rightDiagonal];
    else if (left == SlideWay::Open)
        to = (*here)[sides.leftDiagonal];
    else if (right == SlideWay::Open)
        to = (*here)[sides.rightDiagonal];
    if (to) {
        to->SetChip(chip);
        return true;
    }
    // Every refusal but a chip coming down the target's feeding chain (which may leave that chain far from
    // here, unseen by the cells around) wakes the cell when it changes.
    return left == SlideWay::Coming || right == SlideWay::Coming;
}

SlotGravity::SlideWay SlotGravity::Slidable(const Slot& here, Side diagonal, Side beside) const {
    // The cheap refusals first (on a full board the target holds a chip).
    const Slot* target = here[diagonal];
    if (!target || target->block || target->chip() || !target->GetShadow())
        return SlideWay::Shut;
    const Slot* down = here[gravityDirection];
    const Slot* side = here[beside];
    const bool cornerOpen = (down && (*down)[beside]) || (side && (*side)[gravityDirection]);
    if (!cornerOpen)
        return SlideWay::Shut;
    return target->GetChipShadow() ? SlideWay::Coming : SlideWay::Open;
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
    Slot::WakeAll();
}

} // namespace Zelk
