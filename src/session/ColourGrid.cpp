#include "session/ColourGrid.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "core/Side.h"

#include <cstring>

namespace Zelk {

static_assert(Chip::universalColorId == 10);

ColourGrid::ColourGrid(bool byColour, bool squares, bool swaps) : squares_(squares) {
    // kNone is all bits set: a fill byte by byte.
    std::memset(colours_.data(), 0xff, sizeof colours_);
    // chips_ is written for every cell, and read at cells only.
    rank_.fill(kNoRank);
    // While nothing moves a chip's place does not matter to whether it may match: Chip::IsMatcheble is
    // then its kind-and-colour half.
    const bool byKindAndColour = byColour || Chip::busyList.empty();
    Bits linkedRight, linkedTop; // cells with a passable link to the next place right, above
    std::size_t count = 0;
    // The table's coordinates are its cells' own, and all on the largest board.
    for (const auto& [coord, ref] : Slot::all) {
        Slot* slot = ref.get();
        if (!slot)
            continue;
        const int at = Index(coord);
        const auto i = static_cast<std::size_t>(at);
        rank_[i] = static_cast<std::uint8_t>(count);
        worths_[count].chip = nullptr;
        cells_[count++] = {slot, at};
        Chip* chip = slot->chip();
        chips_[i] = chip;
        const bool blocked = swaps && slot->block;
        if (blocked)
            blocked_.Set(at);
        if (!chip)
            continue;
        if (swaps && !blocked) {
            // A swap needs a chip on both sides, no blocker on either, and a passable link.
            swappable_.Set(at);
            if (const Slot* right = (*slot)[Side::Right])
                (right->coord == coord + int2{1, 0} ? linkedRight : farRight_).Set(at);
            if (const Slot* top = (*slot)[Side::Top])
                (top->coord == coord + int2{0, 1} ? linkedTop : farTop_).Set(at);
        }
        if (!(byKindAndColour ? chip->IsMatchebleByColour() : chip->IsMatcheble()))
            continue;
        const std::int32_t id = chip->id;
        colours_[i] = id;
        if (static_cast<std::uint32_t>(id) < kPlainColours) {
            plain_[static_cast<std::size_t>(id)].Set(at);
        } else {
            unplain_.Set(at);
            if (id == kUniversal)
                universal_.Set(at);
        }
    }
    count_ = count;
    if (!swaps)
        return;
    blockersKnown_ = true;
    swapRight_ = (linkedRight & swappable_.Across(1)) | farRight_;
    swapTop_ = (linkedTop & swappable_.Beside(kStride)) | farTop_;
}

// Written out rather than looped: the move search asks this twice for every swap on the board.
template <class ColourAt> bool ColourGrid::Lines(int at, std::int32_t id, ColourAt colourAt) {
    if (id == kNone)
        return false;
    if (id == kUniversal)
        return true; // tried as every colour by the analyses
    const auto joins = [&](int step) { return Joins(colourAt(at + step), id); };
    const bool right = joins(1), left = joins(-1);
    if ((right && (left || joins(2))) || (left && joins(-2)))
        return true;
    const bool top = joins(kStride), bottom = joins(-kStride);
    return (top && (bottom || joins(2 * kStride))) || (bottom && joins(-2 * kStride));
}

template <class ColourAt> bool ColourGrid::Squares(int at, std::int32_t id, ColourAt colourAt) {
    if (id == kNone)
        return false;
    if (id == kUniversal)
        return true;
    const auto joins = [&](int step) { return Joins(colourAt(at + step), id); };
    const bool top = joins(kStride), bottom = joins(-kStride), right = joins(1), left = joins(-1);
    return (top && right && joins(kStride + 1)) || (bottom && left && joins(-kStride - 1)) ||
           (right && bottom && joins(1 - kStride)) || (left && top && joins(kStride - 1));
}

ColourGrid::Matches ColourGrid::MayMatch() const {
    // What Lines and Squares answer for each chip of a plain colour, over all the board's places at once.
    Matches out{unplain_, squares_ ? unplain_ : Bits{}};
    for (std::size_t k = 0; k < plain_.size(); ++k) {
        if (plain_[k].None())
            continue;
        const Bits j = plain_[k] | universal_; // the places whose chip joins colour k
        // Runs of two and three starting at a place, to the right and upwards; a place is in a line when a
        // run of three starts at it or at one of the two places before it.
        const Bits pair = j & j.Across(1);
        const Bits across = pair & pair.Across(1);
        const Bits twoAcross = across | across.Across(-1);
        const Bits high = j & j.Beside(kStride);
        const Bits up = high & high.Beside(kStride);
        const Bits twoUp = up | up.Beside(-kStride);
        out.lines |= plain_[k] & (twoAcross | twoAcross.Across(-1) | twoUp | twoUp.Beside(-kStride));
        if (!squares_)
            continue;
        // A 2 × 2 block by its lower left place; a place is in one when a block has one of its four corners
        // there.
        const Bits block = pair & pair.Beside(kStride);
        const Bits lower = block | block.Across(-1);
        out.squares |= plain_[k] & (lower | lower.Beside(-kStride));
    }
    return out;
}

void ColourGrid::NoteBlockers() const {
    for (std::size_t i = 0; i < count_; ++i)
        if (cells_[i].slot->block)
            blocked_.Set(cells_[i].at);
    blockersKnown_ = true;
}

std::int32_t ColourGrid::Worth(Chip& chip) const {
    if (const Slot* slot = chip.slot.get(); slot && CellTable<int>::InRange(slot->coord)) {
        if (!blockersKnown_)
            NoteBlockers();
        const int at = Index(slot->coord);
        const std::size_t rank = rank_[static_cast<std::size_t>(at)];
        Worked* worked = rank < count_ ? &worths_[rank] : nullptr; // none for a cell the grid did not read
        if (worked && worked->chip == &chip)
            return worked->worth;
        // The straight neighbours by coordinate, as the chip counts them: a place off the board is empty.
        const int blocked = blocked_.Test(at + kStride) + blocked_.Test(at - kStride) +
                            blocked_.Test(at + 1) + blocked_.Test(at - 1);
        if (const std::optional<std::int32_t> worth = chip.WorthOfItsCell(blocked)) {
            if (worked)
                *worked = {&chip, *worth};
            return *worth;
        }
    }
    return chip.GetPotencial();
}

bool ColourGrid::MaySquareAs(int2 c, std::int32_t id) const {
    const auto colourAt = [this](int i) { return colours_[static_cast<std::size_t>(i)]; };
    return Squares(Index(c), id, colourAt);
}

ColourGrid::MayForm ColourGrid::LooksAfterSwap(int at, int from, std::int32_t arriving,
                                               std::int32_t leaving) const {
    const auto colourAt = [this, from, leaving](int i) {
        return i == from ? leaving : colours_[static_cast<std::size_t>(i)];
    };
    return {Lines(at, arriving, colourAt), squares_ && Squares(at, arriving, colourAt)};
}

void ColourGrid::Trade(int a, int b) {
    std::swap(colours_[static_cast<std::size_t>(a)], colours_[static_cast<std::size_t>(b)]);
    std::swap(chips_[static_cast<std::size_t>(a)], chips_[static_cast<std::size_t>(b)]);
}

static_assert(2 * ColourGrid::kStride < 64, "every step of the analyses is shorter than a word");

void ColourGrid::PrepareSwaps() {
    Arrivals& arrivals = arrivals_.emplace();
    for (std::size_t k = 0; k < plain_.size(); ++k) {
        const Bits j = plain_[k] | universal_; // the cells whose chip joins colour k
        std::array<Bits, 4>& lines = arrivals.lines[k];
        std::array<Bits, 4>& squares = arrivals.squares[k];
        if (j.None())
            continue;
        // Each cell's bit says whether its neighbour `step` away joins.
        const Bits r1 = j.Across(1), r2 = j.Across(2), l1 = j.Across(-1), l2 = j.Across(-2);
        const Bits t1 = j.Beside(kStride), t2 = j.Beside(2 * kStride), b1 = j.Beside(-kStride),
                   b2 = j.Beside(-2 * kStride);
        const Bits vertical = (t1 & b1) | (t1 & t2) | (b1 & b2);
        const Bits horizontal = (l1 & r1) | (l1 & l2) | (r1 & r2);
        lines[0] = (l1 & l2) | vertical;   // from the right: no partner there
        lines[1] = (r1 & r2) | vertical;   // from the left
        lines[2] = (b1 & b2) | horizontal; // from above
        lines[3] = (t1 & t2) | horizontal; // from below
        if (squares_) {
            // The corner of each block: one row over, then one place along it.
            const Bits topRight = t1 & r1 & t1.Across(1);
            const Bits bottomLeft = b1 & l1 & b1.Across(-1);
            const Bits rightBottom = r1 & b1 & b1.Across(1);
            const Bits leftTop = l1 & t1 & t1.Across(-1);
            squares[0] = bottomLeft | leftTop;
            squares[1] = topRight | rightBottom;
            squares[2] = bottomLeft | rightBottom;
            squares[3] = topRight | leftTop;
        }
    }
}

ColourGrid::Bits ColourGrid::SwapCandidates(bool rows, const Bits& named) const {
    // The chip of `at` and the one of `near` = `at` + step trade cells. For each the bits answer as
    // MayMatchAfterSwap does when it arrives with a plain colour at a cell whose own chip is neither
    // universal nor of its colour (one colour on both sides is no move: matchable colours are the chips'
    // ids). An arriving chip that cannot match makes nothing; one of another colour (universal, say), or
    // a universal chip leaving, is taken as a candidate.
    const auto near = [rows](const Bits& b) { return rows ? b.Across(1) : b.Beside(kStride); };
    const std::size_t intoAt = rows ? 0 : 2;   // the side of `at` the chip arrives from: right, above
    const std::size_t intoNear = rows ? 1 : 3; // and of `near`: left, below
    Bits atMay = near(unplain_) | universal_;
    Bits nearMay = unplain_ | near(universal_);
    for (std::size_t k = 0; k < plain_.size(); ++k) {
        const std::array<Bits, 4>& lines = arrivals_->lines[k];
        const std::array<Bits, 4>& squares = arrivals_->squares[k];
        atMay |= near(plain_[k]) & (lines[intoAt] | squares[intoAt]);
        nearMay |= plain_[k] & near(lines[intoNear] | squares[intoNear]);
    }
    const Bits swaps = rows ? swapRight_ : swapTop_;
    const Bits far = rows ? farRight_ : farTop_; // not judged here: always candidates
    return swaps & (atMay | nearMay | (named & near(named)) | far);
}

} // namespace Zelk
