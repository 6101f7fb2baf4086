#pragma once

#include "core/CellTable.h"
#include "core/Side.h"
#include "core/int2.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace Zelk {

class Chip;
class IBlock;
class Jam;
class Jelly;
class SlotGenerator;
class SlotGravity;
class SlotTeleport;

// One cell of the live board. Walls are cut neighbour links, so "is there a passable neighbour on this
// side" is always just `slot[side]`.
class Slot : public Engine::Component {
public:
    // The live board by coordinate, in the order the cells were added (the level's cell list).
    static thread_local CellTable<Engine::Ref<Slot>> all;
    // The "Slots" object every cell, chip, blocker and board effect lives under.
    static thread_local Engine::Ref<Engine::GameObject> folder;

    bool generator = false;
    bool teleportTarget = false;
    Engine::Ref<Jelly> jelly;
    Engine::Ref<Jam> jam;
    Engine::Ref<IBlock> block;
    int2 coord;
    // Indexed by the side's value: the eight sides and Null (always none).
    std::array<Engine::Ref<Slot>, 9> nearSlot;
    // Indexed by the side's value; only Top, Bottom, Right and Left are ever set.
    std::array<bool, 5> wallMask{};
    Engine::Ref<SlotGravity> slotGravity;
    Engine::Ref<SlotTeleport> slotTeleport;
    Engine::Ref<SlotGenerator> slotGenerator;
    // The teleports that deliver into this cell (they read whether it is free).
    std::vector<Engine::Ref<SlotTeleport>> teleportSources;
    bool sugarDropSlot = false;

    int x() const { return coord.x; }
    int y() const { return coord.y; }

    // The passable neighbour on `side`, or null (edge, missing cell, wall).
    Slot* operator[](Side side) const { return nearSlot[static_cast<std::size_t>(side)].get(); }
    bool HasWall(Side side) const;

    // The cell at a coordinate of the live board, or null.
    static Slot* GetSlot(int2 position);

    Chip* chip() const { return chip_.get(); }
    // Puts a blocker in the cell, or takes it away (null), and wakes what reads it.
    void SetBlock(IBlock* b);
    // Hands `c` to this cell: the previous chip (kept alive) loses its cell, `c` leaves its old cell and is
    // re-parented here keeping its world position, so the falling routine brings it home from there.
    void SetChip(Chip* c);
    // Exchanges the chips of two cells in the tables alone: each chip's object stays where it is, under its
    // old cell, and nothing moves. For a look at the board as if swapped while nothing is moving (the move
    // search); a second call undoes it.
    static void TradeChips(Slot& a, Slot& b);

    // Credits round(scoreC × s) to the session and floats the amount over the cell.
    void SetScore(float s);

    // No generator feeds this cell; it fills only by diagonal slides.
    bool GetShadow() const;
    // A chip is on its way down this cell's feeding chain.
    bool GetChipShadow() const;

    // Resting cells sleep (see docs/engine.md, "Sleeping cells and chips"). WakeCell wakes this cell's
    // gravity, teleport and generator; WakeAround, for a change of what the cell holds (chip, blocker), also
    // the gravity of every linked neighbour (each may fall or slide into it) and the teleports that deliver
    // here; WakeAll wakes every cell of the board.
    void WakeCell();
    void WakeAround();
    static void WakeAll();
    // Every sleeper of the board that would act now (a cell's gravity, teleport or generator, a resting
    // chip's falling routine), named: a wake that some change forgot. Empty on a sound board; for checks.
    static std::vector<std::string> MissedWakes();

    // A wall on a straight side; cuts that link both ways, and a diagonal once two walls of this cell meet
    // at its corner.
    void SetWall(Side side);

    // Once every cell of a board exists: neighbour links, empty wall masks, feeding directions, teleports.
    static void Initialize();

    // Empties the class-wide tables (world reset).
    static void ResetAll();

protected:
    void Awake() override;

private:
    void Cut(Side side);

    Engine::Ref<Chip> chip_;
};

} // namespace Zelk
