#pragma once

#include "core/CellTable.h"
#include "core/Side.h"
#include "core/int2.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <array>

namespace Zelk {

class Chip;
class IBlock;
class Jam;
class Jelly;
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
    bool sugarDropSlot = false;

    int x() const { return coord.x; }
    int y() const { return coord.y; }

    // The passable neighbour on `side`, or null (edge, missing cell, wall).
    Slot* operator[](Side side) const { return nearSlot[static_cast<std::size_t>(side)].get(); }
    bool HasWall(Side side) const;

    // The cell at a coordinate of the live board, or null.
    static Slot* GetSlot(int2 position);

    Chip* chip() const { return chip_.get(); }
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
