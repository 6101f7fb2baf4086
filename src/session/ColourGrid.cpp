#include "session/ColourGrid.h"

#include "board/Chip.h"
#include "board/Slot.h"

namespace Zelk {

static_assert(Chip::universalColorId == 10);

ColourGrid::ColourGrid(bool byColour, bool squares) : squares_(squares) {
    colours_.fill(kNone);
    for (const auto& [coord, ref] : Slot::all) {
        const Slot* slot = ref.get();
        const Chip* chip = slot ? slot->chip() : nullptr;
        if (chip && CellTable<int>::InRange(slot->coord) &&
            (byColour ? chip->IsMatchebleByColour() : chip->IsMatcheble()))
            colours_[static_cast<std::size_t>(Index(slot->coord))] = chip->id;
    }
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

bool ColourGrid::MayLine(int2 c) const {
    const auto colourAt = [this](int i) { return colours_[static_cast<std::size_t>(i)]; };
    return Lines(Index(c), colourAt(Index(c)), colourAt);
}

bool ColourGrid::MaySquare(int2 c) const {
    const auto colourAt = [this](int i) { return colours_[static_cast<std::size_t>(i)]; };
    return squares_ && Squares(Index(c), colourAt(Index(c)), colourAt);
}

bool ColourGrid::LooksAfterSwap(int at, int from, std::int32_t arriving, std::int32_t leaving) const {
    const auto colourAt = [this, from, leaving](int i) {
        return i == from ? leaving : colours_[static_cast<std::size_t>(i)];
    };
    return Lines(at, arriving, colourAt) || (squares_ && Squares(at, arriving, colourAt));
}

void ColourGrid::PrepareSwaps() {
    std::array<Cells, kPlainColours> joins{}; // by colour: the cells whose chip joins it
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const std::int32_t c = colours_[i];
        if (c == kUniversal)
            for (Cells& cells : joins)
                cells.set(i);
        else if (c >= 0 && c < kPlainColours)
            joins[static_cast<std::size_t>(c)].set(i);
    }
    for (std::size_t k = 0; k < joins.size(); ++k) {
        const Cells& j = joins[k];
        std::array<Cells, 4>& arrivals = arrivals_[k];
        if (j.none()) {
            arrivals = {};
            continue;
        }
        // Each cell's bit says whether its neighbour `step` away joins.
        const auto beside = [&j](int step) {
            return step > 0 ? j >> static_cast<std::size_t>(step) : j << static_cast<std::size_t>(-step);
        };
        const Cells r1 = beside(1), r2 = beside(2), l1 = beside(-1), l2 = beside(-2);
        const Cells t1 = beside(kStride), t2 = beside(2 * kStride), b1 = beside(-kStride),
                    b2 = beside(-2 * kStride);
        const Cells vertical = (t1 & b1) | (t1 & t2) | (b1 & b2);
        const Cells horizontal = (l1 & r1) | (l1 & l2) | (r1 & r2);
        arrivals[0] = (l1 & l2) | vertical;   // from the right: no partner there
        arrivals[1] = (r1 & r2) | vertical;   // from the left
        arrivals[2] = (b1 & b2) | horizontal; // from above
        arrivals[3] = (t1 & t2) | horizontal; // from below
        if (squares_) {
            const Cells topRight = t1 & r1 & beside(kStride + 1);
            const Cells bottomLeft = b1 & l1 & beside(-kStride - 1);
            const Cells rightBottom = r1 & b1 & beside(1 - kStride);
            const Cells leftTop = l1 & t1 & beside(kStride - 1);
            arrivals[0] |= bottomLeft | leftTop;
            arrivals[1] |= topRight | rightBottom;
            arrivals[2] |= bottomLeft | rightBottom;
            arrivals[3] |= topRight | leftTop;
        }
    }
    swapsPrepared_ = true;
}

} // namespace Zelk
