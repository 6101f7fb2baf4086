/*
 * Blasts the cells on all sides of the bomb, or a larger diamond when it is mixed. Destroying
 * strikes each neighbour through NeighborMustDie, while SimpleMixRoutine runs Crush over the
 * diamond, which also spreads the bomb's jam. Both keep the chip busy while they strike and let it
 * go only afterwards.
 */
#include "powerups/SimpleBomb.h"

#include "audio/AudioAssistant.h"
#include "blockers/Jam.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "core/Utils.h"

#include <algorithm>
#include <cstdlib>

namespace Zelk {

void SimpleBomb::Awake() {
    IBomb::Awake();
    if (Chip* c = chip())
        c->chipType = "SimpleBomb";
}

// The bomb adds itself before asking its neighbours, which is what ends the recursion: of two
// adjacent bombs, the first asks the second, the second asks the first, and that one finds itself
// listed and returns.
ChipList& SimpleBomb::GetDangeredChips(ChipList& stack) {
    Chip* own = chip();
    if (!own || std::find(stack.begin(), stack.end(), own) != stack.end())
        return stack;
    stack.push_back(own);
    if (const Slot* s = own->slot.get())
        for (Side side : Utils::allSides)
            if (const Slot* near = (*s)[side]; near && near->chip())
                near->chip()->GetDangeredChips(stack);
    return stack;
}

void SimpleBomb::NeighborMustDie(int2 coord) {
    Slot* slot = Slot::GetSlot(coord);
    // Neighbour coordinates of a bomb at the edge may have no slot; these are ignored.
    if (!slot)
        return;
    HitChip(slot, 0.3f);
    BlockCrush(coord, false, false);
    JellyCrush(coord);
}

void SimpleBomb::Crush(int2 coord) {
    BlockCrush(coord, false, true);
    JellyCrush(coord);
    if (Slot* slot = Slot::GetSlot(coord)) {
        // The jam is laid before the chip is hit. If the bomb's own chip is gone, an empty jam
        // type is passed.
        Jam::JamIt(slot, chip() ? chip()->jamType : std::string());
        HitChip(slot, 0.3f);
    }
}

Engine::Routine SimpleBomb::Destroying() {
    if (BornThisEvent())
        co_return;
    Chip* c = chip();
    c->SetBusy(true);
    co_await Engine::Seconds(0.1);

    c->Play("Destroying");
    AudioAssistant::Shot("BombCrush");
    co_await Engine::Seconds(0.05);

    // Where it stands now: the pause above lets it settle into a cell it was still falling to.
    const int2 own = OwnCoord();
    JellyCrush(own);
    Explode(c->transform().position(), 5, 10);
    co_await Engine::NextFrame();

    // Without a cell of its own the bomb has no neighbours to work out, so this part is skipped.
    if (own != int2::Null)
        for (Side side : Utils::allSides)
            NeighborMustDie(own + Utils::SideOffset(side));
    co_await Engine::Seconds(0.1);

    // The bomb leaves its cell only after the neighbours have been struck and the pause has
    // passed, so the cell stays occupied until then.
    c->ParentRemove();
    c->SetBusy(false);
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
}

void SimpleBomb::SimpleMix(Chip& secondary) {
    (void)secondary;
    // The partner's kind plays no part: the blast is the same for each chip mixed in through this
    // operation.
    StartCoroutine(SimpleMixRoutine());
}

Engine::Routine SimpleBomb::SimpleMixRoutine() {
    Chip* c = chip();
    c->SetBusy(true);
    c->destroyable = false;
    EventCounter();
    CreateEffect("SimpleMixEffect", c->transform().position());
    AudioAssistant::Shot("BombCrush");
    EventCounter();
    TakeOwnJam();
    c->Minimize();
    EventCounter();

    const int2 own = OwnCoord();
    const int2 size = BoardSize();
    // Cells up to three steps away, counted along rows and columns, are crushed, the bomb's own
    // included: 25 in open space, 10 from a corner. Looping over the board instead of over offsets
    // keeps every coordinate inside it.
    if (own != int2::Null)
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y)
                if (std::abs(x - own.x) + std::abs(y - own.y) < 4)
                    Crush(int2(x, y));

    Explode(c->transform().position(), 5, 30);
    co_await Engine::Seconds(0.6);

    c->SetBusy(false);
    const std::string clipAny; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipAny);
    // The cell is read again because the chip may have moved or lost its place during the waits.
    if (const int2 at = OwnCoord(); at != int2::Null)
        BlockCrush(at, false, false);
    c->HideChip(false);
}

} // namespace Zelk
