#pragma once

#include "core/LevelFile.h"
#include "core/Side.h"
#include "core/int2.h"

#include <array>
#include <string>
#include <vector>

namespace Zelk {

// Which cells of a board chips can ever reach, by the moves the board makes: a straight fall along a
// cell's gravity, a slide into a shadowed cell round a passable corner, a teleport, a generator. A cell no
// chip reaches stays empty for good once it has been emptied, and no move of the player can mend that.
//
// The map is the board's shape alone (cells, links cut by walls, gravity, generators, teleports, which
// cells hold a blocker and which lie in shadow), read from a level or from the live board; `Unfed` is a
// plain function of it.
class RefillMap {
public:
    struct Cell {
        int2 coord;
        Side gravity = Side::Bottom;
        bool generator = false;
        // A blocker fills the cell: nothing is made in it, falls into it, out of it, or is carried in or out.
        bool blocked = false;
        bool shadow = true;
        int teleport = -1; // the cell a teleport carries this cell's chip to, or -1
        // Indexed by the side's value: the passable neighbour (-1 at an edge, a missing cell or a wall).
        std::array<int, 9> near{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    };

    // The level as the board builds it, once every blocker has gone: every cell of a finished level has to
    // fill again however the play went. Shadow as the board computes it after the build.
    static RefillMap OfLevel(const LevelProfile& level);
    // The live board of the current world as it stands: its blockers and the shadow its cells keep.
    static RefillMap OfBoard();

    // The cells no chip ever reaches, blocked ones left out, in the board's cell order.
    std::vector<int2> Unfed() const;

    // What the board's own Reshading gives: true where no generator reaches along gravity and teleports.
    void Shade();

    const std::vector<Cell>& cells() const { return cells_; }

    // `(3, 1), (3, 2) and (4, 1)`.
    static std::string Describe(const std::vector<int2>& cells);

    // The error lines of a level whose cells cannot all refill; `where` starts each ("FILE: level N").
    static std::vector<std::string> Problems(const LevelProfile& level, const std::string& where);
    // The same for every level of an index: what `zelk-lab check` reports and the game refuses to start on.
    static std::vector<std::string> Problems(const LevelFile::IndexResult& index);

private:
    std::vector<Cell> cells_;
    int At(int index, Side side) const {
        return index < 0 ? -1 : cells_[static_cast<std::size_t>(index)].near[static_cast<std::size_t>(side)];
    }
};

} // namespace Zelk
