/*
 * Holds the board's cells in a table by coordinate, the links between them, and the two-way tie
 * between a cell and its chip. Initialize fills the table, links neighbours and sets feeding
 * directions; SetWall then cuts links, so the walks over the board need to follow links alone. A
 * change of contents through SetChip or SetBlock wakes the cell and what reads it, because idle
 * gravity, teleports and generators sleep. MissedWakes checks that no such wake was forgotten.
 */
#include "board/Slot.h"

#include "blockers/IBlock.h"
#include "board/Chip.h"
#include "board/SlotGenerator.h"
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

// The generator is not fetched here: it writes itself into slotGenerator from its own Awake.
void Slot::Awake() {
    slotGravity = GetComponent<SlotGravity>();
    slotTeleport = GetComponent<SlotTeleport>();
}

void Slot::ResetAll() {
    all.Clear();
    folder = nullptr;
}

// The straight test comes first because wallMask has five entries, and a diagonal's value would
// index past its end.
bool Slot::HasWall(Side side) const {
    return Utils::IsStraight(side) && wallMask[Index(side)];
}

Slot* Slot::GetSlot(int2 position) {
    const Engine::Ref<Slot>* s = all.Find(position);
    return s ? s->get() : nullptr;
}

void Slot::SetChip(Chip* c) {
    if (Chip* previous = chip_.get(); previous && previous != c) {
        previous->slot = nullptr;
        previous->WakeMotion(); // a chip without a cell goes
    }
    WakeAround();
    if (!c) {
        chip_ = nullptr;
        return;
    }
    chip_ = c;
    c->transform().SetParent(&transform(), true);
    // The old cell is emptied only if it still holds c. In a swap of x in a and y in b,
    // a.SetChip(y) leaves x without a cell and b empty, so b.SetChip(x) has no old cell to clear.
    if (Slot* old = c->slot.get(); old && old != this && old->chip_.get() == c) {
        old->chip_ = nullptr;
        old->WakeAround();
    }
    c->slot = this;
    c->WakeMotion();
}

void Slot::SetBlock(IBlock* b) {
    block = b;
    WakeAround();
}

void Slot::WakeCell() {
    if (SlotGravity* g = slotGravity.get())
        g->WakeUpdate();
    if (SlotTeleport* t = slotTeleport.get())
        t->WakeUpdate();
    if (SlotGenerator* g = slotGenerator.get())
        g->WakeUpdate();
}

void Slot::WakeAround() {
    WakeCell();
    // A neighbour without a chip, or with a busy one, would only fall asleep again: it is woken when it
    // gets a chip or its chip stops being busy.
    for (std::size_t side = 1; side < nearSlot.size(); ++side)
        if (const Slot* n = nearSlot[side].get(); n && n->slotGravity)
            if (const Chip* c = n->chip(); c && !c->busy())
                n->slotGravity->WakeUpdate();
    for (const Engine::Ref<SlotTeleport>& t : teleportSources)
        if (t)
            t->WakeUpdate();
}

std::vector<std::string> Slot::MissedWakes() {
    std::vector<std::string> missed;
    const auto name = [](const Slot& s, const char* what) {
        return std::string(what) + " of (" + std::to_string(s.x()) + ", " + std::to_string(s.y()) + ")";
    };
    const SessionAssistant* session = SessionAssistant::main;
    const bool playing = session && session->isPlaying;
    for (auto& [coord, ref] : all) {
        const Slot* s = ref.get();
        if (!s)
            continue;
        if (const SlotGravity* g = s->slotGravity.get(); g && g->updateAsleep() && g->WouldAct())
            missed.push_back(name(*s, "gravity"));
        if (const SlotTeleport* t = s->slotTeleport.get(); t && t->updateAsleep() && t->WouldAct())
            missed.push_back(name(*s, "teleport"));
        if (const SlotGenerator* g = s->slotGenerator.get(); g && g->updateAsleep() && g->WouldAct())
            missed.push_back(name(*s, "generator"));
    }
    // A resting chip is overdue when it has no cell, is off its cell's centre or still carries an
    // impulse. Its position is local to the cell, which SetChip made its parent.
    for (const Chip* c : Engine::World::Current().FindObjectsOfType<Chip>()) {
        const Slot* s = c->slot.get();
        if (c->resting() && playing && !c->busy() && !c->destroying &&
            (!s || !(c->LocalPosition() == Engine::Vector3::zero()) ||
             !(c->impulse == Engine::Vector3::zero())))
            missed.push_back(s ? name(*s, "the chip") : std::string("a chip without a cell"));
    }
    return missed;
}

void Slot::WakeAll() {
    for (auto& [coord, ref] : all)
        if (Slot* s = ref.get())
            s->WakeCell();
}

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

// Walks back up the feeding chain, taking each next step from the fallingDirection of the cell
// reached. If this cell is fed from Top, the walk ends true at a cell above that holds a chip and
// has gravity Bottom, pointing back along the step. A blocker, a missing link or a Null direction
// ends it false.
bool Slot::GetChipShadow() const {
    if (!slotGravity)
        return false;
    Side d = slotGravity->fallingDirection;
    const Slot* n = (*this)[d];
    // Feeding directions can form a ring, and without the cap the walk round it might not end.
    for (int step = 0; step < 40; ++step) {
        if (!n || n->block)
            return false;
        const SlotGravity* g = n->slotGravity.get();
        if (n->chip() && g && g->gravityDirection == Utils::MirrorSide(d))
            return true;
        d = g ? g->fallingDirection : Side::Null;
        n = (*n)[d];
    }
    return false;
}

// The neighbour's link back goes first, while this cell's own link still leads to it.
void Slot::Cut(Side side) {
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
    // A diagonal is cut only when both straight sides that make it up are walled: Top and Right
    // together cut the one between them, Top alone leaves it.
    for (Side t : Utils::slantedSides)
        if (wallMask[Index(Utils::SideHorizontal(t))] && wallMask[Index(Utils::SideVertical(t))])
            Cut(t);
}

// Has to run before SetWall, since it rebuilds the links and clears the wall masks. A coordinate
// already in the table keeps its cell.
void Slot::Initialize() {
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

    // Needs the links of the pass above. A cell with gravity Bottom marks the cell below as fed
    // from Top; if two cells point into one, the later in table order wins.
    for (auto& [coord, ref] : all) {
        Slot* s = ref.get();
        if (!s)
            continue;
        if (s->slotGravity) {
            const Side g = s->slotGravity->gravityDirection;
            if (Slot* b = (*s)[g]; b && b->slotGravity)
                b->slotGravity->fallingDirection = Utils::MirrorSide(g);
        }
        if (SlotTeleport* teleport = s->slotTeleport.get(); teleport && teleport->isActiveAndEnabled())
            teleport->Initialize();
    }
}

} // namespace Zelk
