// Match detection and resolution: which chips form lines and squares, and what a scan's matches do.

#include "blockers/Jam.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"
#include "session/ColourGrid.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace Zelk {

namespace {

// The run of chips beside a cell on one side, nearest first. Only the first `size` entries are used, so
// they are left unset: zeroing four of these per analysis was a good part of a scan.
struct Run {
    std::array<Chip*, LevelProfile::maxSize> chips;
    std::size_t size = 0;
};

// The straight steps in their fixed order (Top, Bottom, Right, Left), and for each the three cells of the
// 2 × 2 block it opens, turning clockwise from it: for Top the cells above, above right and right.
constexpr std::array<int2, 4> kStraight{int2{0, 1}, int2{0, -1}, int2{1, 0}, int2{-1, 0}};
constexpr std::array<std::array<int2, 3>, 4> kBlocks{{
    {int2{0, 1}, int2{1, 1}, int2{1, 0}},
    {int2{0, -1}, int2{-1, -1}, int2{-1, 0}},
    {int2{1, 0}, int2{1, -1}, int2{0, -1}},
    {int2{-1, 0}, int2{-1, 1}, int2{0, 1}},
}};
// Where each block's second straight cell stands in kStraight (Right, Left, Bottom, Top).
constexpr std::array<std::size_t, 4> kBlockPartner{2, 3, 1, 0};

// Lines and squares follow coordinates, not neighbour links, so a wall between two cells does not cut a
// match; only a missing cell does. Looked up in the cell table directly: the scans do little else.
using Cells = CellTable<Engine::Ref<Slot>>;

// Takes the table as an argument: the class-wide table is thread-local, and reaching it costs a call.
Chip* ChipAt(const Cells& cells, int2 coord) {
    const Engine::Ref<Slot>* slot = cells.Find(coord);
    const Slot* s = slot ? slot->get() : nullptr;
    return s ? s->chip() : nullptr;
}

bool Usable(const Chip& chip, bool byColour) {
    return byColour ? chip.IsMatchebleByColour() : chip.IsMatcheble();
}

// Whether `chip` can carry on a match of colour `id`. The colour first: it is what fails most often, and
// it is cheap.
bool Joins(const Chip* chip, std::int32_t id, bool byColour) {
    return chip && (chip->id == id || chip->IsUniversalColor()) && Usable(*chip, byColour);
}

// The board as the analyses read it: the live cell table, chip by chip.
class LiveBoard {
public:
    explicit LiveBoard(bool byColour) : cells_(Slot::all), byColour_(byColour) {}

    // The chip at `c` when it carries on a match of colour `id`, else null.
    Chip* Joining(int2 c, std::int32_t id) const {
        Chip* chip = ChipAt(cells_, c);
        return Joins(chip, id, byColour_) ? chip : nullptr;
    }
    // Whether the analysed chip, standing at `c`, may match at all.
    bool Usable(int2, const Chip& chip) const { return Zelk::Usable(chip, byColour_); }
    std::int32_t Worth(Chip& chip) const { return chip.GetPotencial(); }
    // Whether a block of colour `id` may stand around `c`: the live board only knows by looking.
    bool MaySquareAs(int2, std::int32_t) const { return true; }

private:
    const Cells& cells_;
    bool byColour_;
};

template <class Board> void Walk(const Board& board, int2 from, int2 step, std::int32_t id, Run& run) {
    run.size = 0;
    for (int2 at = from + step; run.size < run.chips.size(); at = at + step) {
        Chip* chip = board.Joining(at, id);
        if (!chip)
            break;
        run.chips[run.size++] = chip;
    }
}

void Append(SolutionChips& chips, const Run& run) {
    for (std::size_t i = 0; i < run.size; ++i)
        chips.push_back(run.chips[i]);
}

template <class Board>
void Finish(const Board& board, Solution& solution, const Slot& slot, std::int32_t id) {
    solution.count = static_cast<std::int32_t>(solution.chips.size());
    solution.x = slot.x();
    solution.y = slot.y();
    solution.id = id;
    solution.potential = 0;
    for (Chip* chip : solution.chips)
        solution.potential += board.Worth(*chip);
}

// A universal chip is tried as each of the six colours; it takes the colour of its best match. Six
// whatever the level's colour count, so a level's colours never change what a universal chip can do.
template <class Analyse> std::optional<Solution> BestAsEveryColour(Chip& chip, Analyse analyse) {
    std::optional<Solution> best;
    for (std::int32_t id = 0; id < 6; ++id) {
        chip.id = id;
        analyse(best);
    }
    chip.id = Chip::universalColorId;
    return best;
}

void Keep(std::optional<Solution>& best, std::optional<Solution> found) {
    if (found && (!best || found->potential > best->potential))
        best = std::move(found);
}

// The cells a scan's matches stand on; the largest board, indexed by (x, y).
class Availability {
public:
    explicit Availability(const LevelProfile* level) {
        const int width = level ? std::min(level->width, LevelProfile::maxSize) : LevelProfile::maxSize;
        const int height = level ? std::min(level->height, LevelProfile::maxSize) : LevelProfile::maxSize;
        for (const auto& [coord, ref] : Slot::all)
            if (const Slot* slot = ref.get(); slot && slot->chip() && coord.x < width && coord.y < height)
                cells_[CellIndex(coord)] = true;
    }

    // Takes the cells of all the solution's chips, or none of them when one is taken already.
    bool Take(const Solution& solution) {
        for (const Chip* chip : solution.chips) {
            const Slot* slot = chip->slot.get();
            if (!slot || !CellTable<int>::InRange(slot->coord) || !cells_[CellIndex(slot->coord)])
                return false;
        }
        for (const Chip* chip : solution.chips)
            cells_[CellIndex(chip->slot->coord)] = false;
        return true;
    }

private:
    std::array<bool, kCellCount> cells_{};
};

} // namespace

namespace {

// The analyses, over either board: the live cells or a grid read from them (the same chips and the same
// judgement of which may match, so the same solutions).
template <class Board> std::optional<Solution> Square(const Board& board, Slot* slot, bool squares);

template <class Board> std::optional<Solution> Line(const Board& board, Slot* slot, bool squares) {
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || !board.Usable(slot->coord, *chip))
        return std::nullopt;
    if (chip->IsUniversalColor())
        return BestAsEveryColour(*chip, [&board, slot, squares](std::optional<Solution>& best) {
            Keep(best, Line(board, slot, squares));
            Keep(best, Square(board, slot, squares));
        });

    const std::int32_t id = chip->id;
    Run top, bottom, right, left;
    Walk(board, slot->coord, kStraight[0], id, top);
    Walk(board, slot->coord, kStraight[1], id, bottom);
    Walk(board, slot->coord, kStraight[2], id, right);
    Walk(board, slot->coord, kStraight[3], id, left);
    const std::size_t horizontal = right.size + left.size;
    const std::size_t vertical = top.size + bottom.size;
    if (horizontal < 2 && vertical < 2)
        return std::nullopt;

    Solution solution;
    solution.h = horizontal > 1;
    solution.v = vertical > 1;
    solution.chips.push_back(chip);
    if (solution.h) {
        Append(solution.chips, right);
        Append(solution.chips, left);
    }
    if (solution.v) {
        Append(solution.chips, top);
        Append(solution.chips, bottom);
    }
    Finish(board, solution, *slot, id);
    return solution;
}

template <class Board> std::optional<Solution> Square(const Board& board, Slot* slot, bool squares) {
    if (!squares)
        return std::nullopt;
    Chip* chip = slot ? slot->chip() : nullptr;
    if (!chip || !board.Usable(slot->coord, *chip))
        return std::nullopt;
    if (chip->IsUniversalColor())
        return BestAsEveryColour(*chip, [&board, slot, squares](std::optional<Solution>& best) {
            Keep(best, Square(board, slot, squares));
        });

    const std::int32_t id = chip->id;
    if (!board.MaySquareAs(slot->coord, id))
        return std::nullopt;
    // The four 2 × 2 blocks holding the cell, in the order of their first straight side. A block needs
    // both of its straight cells, so those are looked at once for all four blocks, and a cell with no
    // partner beside it is done after four lookups.
    std::array<Chip*, 4> beside{};
    bool any = false;
    for (std::size_t i = 0; i < kStraight.size(); ++i) {
        beside[i] = board.Joining(slot->coord + kStraight[i], id);
        any = any || beside[i];
    }
    if (!any)
        return std::nullopt;
    Solution solution;
    solution.chips.push_back(chip);
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        Chip* first = beside[i];
        Chip* last = beside[kBlockPartner[i]];
        if (!first || !last)
            continue;
        Chip* corner = board.Joining(slot->coord + kBlocks[i][1], id);
        if (!corner)
            continue;
        for (Chip* other : {first, corner, last})
            if (!solution.chips.Contains(other))
                solution.chips.push_back(other);
    }
    if (solution.chips.size() <= 3)
        return std::nullopt;
    solution.q = true;
    Finish(board, solution, *slot, id);
    return solution;
}

} // namespace

std::optional<Solution> SessionAssistant::MatchAnaliz(Slot* slot, bool byColour) {
    return Line(LiveBoard(byColour), slot, squareCombination);
}

std::optional<Solution> SessionAssistant::MatchSquareAnaliz(Slot* slot, bool byColour) {
    return Square(LiveBoard(byColour), slot, squareCombination);
}

std::optional<Solution> SessionAssistant::MatchAnaliz(Slot* slot, const ColourGrid& grid) {
    return Line(grid, slot, squareCombination);
}

std::optional<Solution> SessionAssistant::MatchSquareAnaliz(Slot* slot, const ColourGrid& grid) {
    return Square(grid, slot, squareCombination);
}

std::vector<Solution> SessionAssistant::FindSolutions() {
    std::vector<Solution> solutions;
    FindSolutions(solutions);
    return solutions;
}

void SessionAssistant::FindSolutions(std::vector<Solution>& solutions) {
    solutions.clear();
    // The analyses, with their worth and chip lists, only where the colours show a match, reading the
    // runs from the grid.
    const ColourGrid grid(false, squareCombination);
    const ColourGrid::Matches may = grid.MayMatch();
    grid.ForEachCell(may.lines | may.squares, [&](const ColourGrid::Cell& cell) {
        if (may.lines.Test(cell.at))
            if (auto line = Line(grid, cell.slot, squareCombination))
                solutions.push_back(std::move(*line));
        if (may.squares.Test(cell.at))
            if (auto square = Square(grid, cell.slot, squareCombination))
                solutions.push_back(std::move(*square));
    });
}

Engine::Routine SessionAssistant::FindingSolutionsRoutine() {
    lastScannedMovementId = 0;
    std::vector<Solution> solutions;
    // Named, not built in the awaited call (see the routine rules in docs/engine.md).
    const std::function<bool()> moved = [this] { return ScanPending(); };
    const std::function<bool()> still = [] { return Chip::busyList.empty(); };
    for (;;) {
        while (!isPlaying)
            co_await Engine::NextFrame();
        // Something has moved since the last scan, and a little time has passed so that a cascade is seen
        // whole rather than chip by chip.
        co_await Utils::WaitFor(moved, 0.2f);
        lastScannedMovementId = lastMovementId;
        FindSolutions(solutions);
        if (solutions.empty()) {
            co_await Utils::WaitFor(still, 0.1f);
            continue;
        }
        ++matchCount;
        MatchSolutions(solutions);
    }
}

void SessionAssistant::MatchSolutions(std::vector<Solution>& solutions) {
    if (!isPlaying)
        return;
    const LevelProfile* level = LevelProfile::main.get();

    std::sort(solutions.begin(), solutions.end(),
              [](const Solution& a, const Solution& b) { return a.potential > b.potential; });
    // Overlapping candidates: the better one takes the chips, the others are dropped.
    Availability availability(level);
    std::vector<Solution*> accepted;
    for (Solution& solution : solutions)
        if (availability.Take(solution))
            accepted.push_back(&solution);

    FieldAssistant* field = FieldAssistant::main;
    for (Solution* solution : accepted) {
        ++eventCount;

        std::string jamType;
        if (level && level->target == FieldTarget::Jam)
            for (const Chip* chip : solution->chips)
                if (Jam::GetType(chip->slot.get()) == Jam::kJamA) {
                    jamType = Jam::kJamA;
                    break;
                }

        // An earlier match of this scan may have set something off under this one; what is left of it is
        // found again by a later scan.
        for (const Chip* chip : solution->chips)
            if (chip->IsDestroyed() || !chip->IsMatcheble())
                return;

        const float fraction =
            std::pow(2.0f, static_cast<float>(solution->count - 3)) / static_cast<float>(solution->count);
        for (Chip* chip : solution->chips) {
            Slot* slot = chip->slot.get();
            if (!slot || chip->IsDestroyed() || (chip->id != solution->id && !chip->IsUniversalColor()))
                continue;
            chip->SetScore(fraction);
            if (!slot->block && field)
                field->BlockCrush(slot->coord, true, false);
            chip->jamType = jamType;
            chip->DestroyChip();
            if (slot->jelly && field)
                field->JellyCrush(slot->coord);
        }

        // The power-up goes where the player's eye is: on the plain chip that moved last.
        std::sort(solution->chips.begin(), solution->chips.end(),
                  [](const Chip* a, const Chip* b) { return a->movementID > b->movementID; });
        if (!field)
            continue;
        for (const Combinations& row : combinations) {
            if (!row.Matches(*solution))
                continue;
            // Only a chip that is leaving its cell gives it up to the power-up: a chip that a blocker kept
            // (the hit broke the branch instead) stays, and a power-up put over it would leave it cell-less.
            const auto place =
                std::find_if(solution->chips.begin(), solution->chips.end(), [](const Chip* c) {
                    return !c->IsDestroyed() && c->destroying && c->slot && c->chipType == "SimpleChip";
                });
            if (place == solution->chips.end())
                continue;
            const Slot* slot = (*place)->slot.get();
            field->GetNewBomb(slot->coord, row.chip, slot->transform().position(), solution->id);
            break;
        }
    }
}

} // namespace Zelk
