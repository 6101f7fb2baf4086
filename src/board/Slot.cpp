/*
 * Keeps the board as a table of cells, the links between neighbours, and the two-way tie between a
 * cell and its chip. Initialize fills the table, then links cells by coordinate and lets each
 * one's gravity tell the next where it is fed from. SetWall has to come after it, since Initialize
 * restores links and clears the wall masks.
 */
#include "board/Slot.h"

#include "blockers/IBlock.h"
#include "board/Chip.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "core/Utils.h"
#include "engine/World.h"
#include "session/SessionAssistant.h"

#include <utility>

namespace Zelk {

thread_local CellTable<Engine::Ref<Slot>> Slot::all;
thread_local Engine::Ref<Engine::GameObject> Slot::folder;

namespace {
std::size_t Index(Side side) {
    return static_cast<std::size_t>(side);
}
} // namespace

void Slot::Awake() {
    slotGravity = GetComponent<SlotGravity>();
    slotTeleport = GetComponent<SlotTeleport>();
}

void Slot::ResetAll() {
    all.Clear();
    folder = nullptr;
}

bool Slot::HasWall(Side side) const {
    // The straight test guards the index: the mask has five entries, and a slanted side's value
    // lies beyond them.
    return Utils::IsStraight(side) && wallMask[Index(side)];
}

Slot* Slot::GetSlot(int2 position) {
    const Engine::Ref<Slot>* s = all.Find(position);
    return s ? s->get() : nullptr;
}

void Slot::SetChip(Chip* c) {
    if (Chip* previous = chip_.get(); previous && previous != c)
        previous->slot = nullptr;
    if (!c) {
        chip_ = nullptr;
        return;
    }
    chip_ = c;
    c->transform().SetParent(&transform(), true);
    // The old cell is emptied only if it still holds this chip; one that has since received
    // another keeps it.
    if (Slot* old = c->slot.get(); old && old != this && old->chip_.get() == c)
        old->chip_ = nullptr;
    c->slot = this;
}

// Either cell may be empty: the lone chip then changes cells and the other table entry becomes
// null.
void Slot::TradeChips(Slot& a, Slot& b) {
    std::swap(a.chip_, b.chip_);
    if (Chip* c = a.chip_.get())
        c->slot = &a;
    if (Chip* c = b.chip_.get())
        c->slot = &b;
}

void Slot::SetScore(float s) {
    SessionAssistant::AwardScore(s, transform());
}

bool Slot::GetShadow() const {
    return slotGravity && slotGravity->shadow;
}

bool Slot::GetChipShadow() const {
    if (!slotGravity)
        return false;
    // The walk goes against the flow. With gravity Bottom throughout, fallingDirection is Top, so
    // it climbs cell by cell until it meets a chip, a block or a gap. The limit of 40 steps ends
    // it where cells feed each other in a ring.
    Side d = slotGravity->fallingDirection;
    const Slot* n = (*this)[d];
    for (int step = 0; step < 40; ++step) {
        if (!n || n->block)
            return false;
        const SlotGravity* g = n->slotGravity.get();
        // A chip counts only if its cell's gravity points back along the step just taken;
        // otherwise it would fall elsewhere.
        if (n->chip() && g && g->gravityDirection == Utils::MirrorSide(d))
            return true;
        d = g ? g->fallingDirection : Side::Null;
        n = (*n)[d];
    }
    return false;
}

void Slot::Cut(Side side) {
    // The neighbour is reached through this very link, so its side must be cleared before our own.
    if (Slot* n = (*this)[side])
        n->nearSlot[Index(Utils::MirrorSide(side))] = nullptr;
    nearSlot[Index(side)] = nullptr;
}

void Slot::SetWall(Side side) {
    if (!Utils::IsStraight(side))
        return;
    wallMask[Index(side)] = true;
    for (Side t : Utils::straightSides)
        if (wallMask[Index(t)])
            Cut(t);
    // Walls on Top and Right, for example, also cut the diagonal between them, even when the two
    // were set in separate calls.
    for (Side t : Utils::slantedSides)
        if (wallMask[Index(Utils::SideHorizontal(t))] && wallMask[Index(Utils::SideVertical(t))])
            Cut(t);
}

void Slot::Initialize() {
    // The first cell entered at a coordinate stays; a later one with the same coordinate is not
    // added.
    for (Slot* s : Engine::World::Current().FindObjectsOfType<Slot>())
        if (!all.Contains(s->coord))
            all.Add(s->coord, s);

    for (auto& [coord, ref] : all) {
        Slot* s = ref.get();
        if (!s)
            continue;
        for (Side side : Utils::allSides)
            s->nearSlot[Index(side)] = GetSlot(coord + Utils::SideOffset(side));
        s->nearSlot[Index(Side::Null)] = nullptr;
        for (Side side : Utils::straightSides)
            s->wallMask[Index(side)] = false;
    }

    for (auto& [coord, ref] : all) {
        Slot* s = ref.get();
        if (!s)
            continue;
        if (s->slotGravity) {
            const Side g = s->slotGravity->gravityDirection;
            // If two cells pour into the same one, the later in table order decides its feeding
            // side.
            if (Slot* b = (*s)[g]; b && b->slotGravity)
                b->slotGravity->fallingDirection = Utils::MirrorSide(g);
        }
        if (SlotTeleport* teleport = s->slotTeleport.get(); teleport && teleport->isActiveAndEnabled())
            teleport->Initialize();
    }
}

} // namespace Zelk
