/*
 * Finds the cells of a board that no chip can reach again once they are empty. A map is built
 * either from a level's data or from the live slots; both give the same cell records, linked by
 * index into `cells_`, with -1 for no cell. The level builder has to work out walls and shadow
 * itself, while the live builder reads them off the slots. Unfed then spreads from the generators
 * over these links until nothing changes, and Problems words what is left over as messages.
 */
#include "board/RefillMap.h"

#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "core/CellTable.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"

#include <fmt/format.h>

namespace Zelk {

namespace {

std::size_t Index(Side side) {
    return static_cast<std::size_t>(side);
}

// The board's walls, as Slot::SetWall cuts them: a wall cuts its straight link, and a diagonal once both
// walls of a cell meet at that corner.
class Walls {
public:
    explicit Walls(std::vector<RefillMap::Cell>& cells) : cells_(cells), masks_(cells.size()) {}

    void Between(int cell, Side side) {
        if (cell < 0)
            return;
        // Read before Set, which cuts this very link and would leave no way to find the cell on
        // the wall's other side.
        const int beyond = cells_[static_cast<std::size_t>(cell)].near[Index(side)];
        Set(cell, side);
        if (beyond >= 0)
            Set(beyond, Utils::MirrorSide(side));
    }

private:
    void Set(int cell, Side side) {
        auto& mask = masks_[static_cast<std::size_t>(cell)];
        mask[Index(side)] = true;
        for (Side t : Utils::straightSides)
            if (mask[Index(t)])
                Cut(cell, t);
        // The mask remembers earlier walls, so the second wall of a corner cuts the diagonal
        // whichever came first: left and bottom together cut the bottom-left link.
        for (Side t : Utils::slantedSides)
            if (mask[Index(Utils::SideHorizontal(t))] && mask[Index(Utils::SideVertical(t))])
                Cut(cell, t);
    }
    void Cut(int cell, Side side) {
        auto& near = cells_[static_cast<std::size_t>(cell)].near;
        // The neighbour's link back goes too, so a cut holds in both directions.
        if (const int n = near[Index(side)]; n >= 0)
            cells_[static_cast<std::size_t>(n)].near[Index(Utils::MirrorSide(side))] = -1;
        near[Index(side)] = -1;
    }

    std::vector<RefillMap::Cell>& cells_;
    // Indexed by straight sides alone, whose enum values have to stay below 5.
    std::vector<std::array<bool, 5>> masks_;
};

// Cell indices by coordinate over the largest board.
struct Lookup {
    std::array<int, kCellCount> index;
    Lookup() { index.fill(-1); }
    int operator()(int2 c) const { return CellTable<int>::InRange(c) ? index[CellIndex(c)] : -1; }
};

} // namespace

RefillMap RefillMap::OfLevel(const LevelProfile& level) {
    RefillMap map;
    Lookup lookup;
    for (const SlotSettings& s : *level.slots) {
        // Cells off the largest board are skipped, and of several slots at one coordinate the
        // first makes the cell.
        if (!CellTable<int>::InRange(s.position) || lookup(s.position) >= 0)
            continue;
        lookup.index[CellIndex(s.position)] = static_cast<int>(map.cells_.size());
        Cell cell;
        cell.coord = s.position;
        cell.gravity = s.gravity;
        cell.generator = s.generator;
        map.cells_.push_back(cell);
    }
    // A separate pass, because a neighbour may come later in the level's list than the cell
    // itself.
    for (std::size_t i = 0; i < map.cells_.size(); ++i) {
        Cell& cell = map.cells_[i];
        for (Side side : Utils::allSides)
            cell.near[Index(side)] = lookup(cell.coord + Utils::SideOffset(side));
    }
    for (const SlotSettings& s : *level.slots)
        if (const int from = lookup(s.position); from >= 0 && s.teleport != int2::Null)
            map.cells_[static_cast<std::size_t>(from)].teleport = lookup(s.teleport);
    // Walls only cut links, so the links must be complete by now; Shade follows them and has to
    // come after the cuts.
    Walls walls(map.cells_);
    for (const int2 c : *level.wall_vertical)
        walls.Between(lookup(c), Side::Left);
    for (const int2 c : *level.wall_horizontal)
        walls.Between(lookup(c), Side::Bottom);
    map.Shade();
    return map;
}

RefillMap RefillMap::OfBoard() {
    RefillMap map;
    Lookup lookup;
    std::vector<const Slot*> slots;
    for (const auto& [coord, ref] : Slot::all) {
        const Slot* s = ref.get();
        if (!s || !CellTable<int>::InRange(coord))
            continue;
        lookup.index[CellIndex(coord)] = static_cast<int>(map.cells_.size());
        // Kept in step with `cells_`: slots[i] is the live slot of cell i, which the second loop
        // relies on.
        slots.push_back(s);
        Cell cell;
        cell.coord = coord;
        cell.gravity = s->slotGravity ? s->slotGravity->gravityDirection : Side::Null;
        cell.generator = s->generator;
        cell.blocked = static_cast<bool>(s->block);
        cell.shadow = s->GetShadow();
        map.cells_.push_back(cell);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Cell& cell = map.cells_[i];
        for (Side side : Utils::allSides)
            if (const Slot* n = (*slots[i])[side])
                cell.near[Index(side)] = lookup(n->coord);
        if (const SlotTeleport* t = slots[i]->slotTeleport.get(); t && t->target)
            cell.teleport = lookup(t->target->coord);
    }
    return map;
}

void RefillMap::Shade() {
    bool anyTeleport = false;
    for (Cell& cell : cells_) {
        cell.shadow = true;
        anyTeleport = anyTeleport || cell.teleport >= 0;
    }
    const auto light = [&](int generator, bool followTeleports) {
        std::vector<bool> visited(cells_.size());
        for (int current = generator; current >= 0;) {
            Cell& cell = cells_[static_cast<std::size_t>(current)];
            // Without teleports, a lit cell ends the walk, since the path beyond it has been
            // walked already. With teleports, lit cells must be crossed again to reach a mouth
            // further down, so `visited` is what stops a loop there.
            if (cell.blocked || (!followTeleports && !cell.shadow) ||
                visited[static_cast<std::size_t>(current)])
                break;
            cell.shadow = false;
            visited[static_cast<std::size_t>(current)] = true;
            // In the second pass a teleport takes the place of the fall. The cells below its mouth
            // keep the light from the first pass, and the second lights those from its target on.
            current = followTeleports && cell.teleport >= 0 ? cell.teleport : cell.near[Index(cell.gravity)];
        }
        // A blocked generator ends its walk at once but still counts as lit itself.
        cells_[static_cast<std::size_t>(generator)].shadow = false;
    };
    for (int pass = 0; pass < (anyTeleport ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].generator)
                light(static_cast<int>(i), pass == 1);
}

// Cells only ever become fed, so the passes come to an end. A blocked cell takes no chip, passes
// none on and is not reported.
std::vector<int2> RefillMap::Unfed() const {
    std::vector<bool> fed(cells_.size());
    const auto open = [&](int i) { return i >= 0 && !cells_[static_cast<std::size_t>(i)].blocked; };
    const auto feed = [&](int i, bool& changed) {
        if (open(i) && !fed[static_cast<std::size_t>(i)]) {
            fed[static_cast<std::size_t>(i)] = true;
            changed = true;
        }
    };
    bool changed = false;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].generator)
            feed(static_cast<int>(i), changed);
    // Each pass moves every chip that can be somewhere one step further; a board has at most 144 cells.
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const Cell& from = cells_[i];
            if (!fed[i] || from.blocked)
                continue;
            const int x = static_cast<int>(i);
            const Side g = from.gravity;
            const int below = At(x, g);
            if (open(below)) {
                feed(below, changed);
                // A chip slides aside only off a resting chip in the cell it would fall into.
                if (fed[static_cast<std::size_t>(below)])
                    for (int turn : {1, -1}) {
                        // One turn leads to the diagonal and two to the straight side next to it:
                        // for gravity to the bottom, the two lower diagonals, and left and right.
                        const Side diagonal = Utils::RotateSide(g, turn);
                        const Side beside = Utils::RotateSide(g, 2 * turn);
                        const int target = At(x, diagonal);
                        // The diagonal link alone is not enough: one of the two ways round the
                        // corner, down then aside or aside then down, must have its cells linked.
                        // A blocked cell on that way still counts.
                        const bool corner = At(below, beside) >= 0 || At(At(x, beside), g) >= 0;
                        if (open(target) && cells_[static_cast<std::size_t>(target)].shadow && corner)
                            feed(target, changed);
                    }
            }
            // Followed as well as the fall, so a cell with a teleport can feed both its target and
            // the cell below.
            if (from.teleport >= 0 && open(from.teleport))
                feed(from.teleport, changed);
        }
    }
    std::vector<int2> out;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!fed[i] && !cells_[i].blocked)
            out.push_back(cells_[i].coord);
    return out;
}

// Three cells read "(1, 2), (3, 4) and (5, 6)"; an empty list gives an empty string.
std::string RefillMap::Describe(const std::vector<int2>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += i + 1 == cells.size() ? " and " : ", ";
        out += fmt::format("({}, {})", cells[i].x, cells[i].y);
    }
    return out;
}

// Gives at most one message per level, naming all its unfed cells together.
std::vector<std::string> RefillMap::Problems(const LevelProfile& level, const std::string& where) {
    const std::vector<int2> unfed = OfLevel(level).Unfed();
    if (unfed.empty())
        return {};
    return {
        fmt::format("{}: board.cells: {} {} {} never refilled once emptied: no chip reaches {} by falling, "
                    "sliding into shadow, a teleport or a generator",
                    where, unfed.size() == 1 ? "cell" : "cells", Describe(unfed),
                    unfed.size() == 1 ? "is" : "are", unfed.size() == 1 ? "it" : "them")};
}

std::vector<std::string> RefillMap::Problems(const LevelFile::IndexResult& index) {
    std::vector<std::string> out;
    for (const auto& [number, level] : index.levels) {
        // A level whose number has no file entry is still checked, and its message shows "?" for
        // the file.
        const auto file = index.files.find(number);
        for (std::string& line : Problems(
                 *level, fmt::format("{}: level {}", file != index.files.end() ? file->second : "?", number)))
            out.push_back(std::move(line));
    }
    return out;
}

} // namespace Zelk
