#include "session/ColourGrid.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "core/Side.h"

namespace Zelk {

static_assert(Chip::universalColorId == 10);

ColourGrid::ColourGrid(bool byColour, bool squares, bool swaps) : squares_(squares) {
    colours_.fill(kNone);
    chips_.fill(nullptr);
    // While nothing moves a chip's place does not matter to whether it may match: Chip::IsMatcheble is
    // then its kind-and-colour half.
    const bool still = Chip::busyList.empty();
    Bits linkedRight, linkedTop; // cells with a passable link to the next place right, above
    std::size_t count = 0;
    for (const auto& [coord, ref] : Slot::all) {
        Slot* slot = ref.get();
        if (!slot || !CellTable<int>::InRange(slot->coord))
            continue;
        const int at = Index(slot->coord);
        rank_[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(count);
        cells_[count++] = {slot, at};
        const bool blocked = swaps && slot->block;
        if (blocked)
            blocked_.Set(at);
        Chip* chip = slot->chip();
        if (!chip)
            continue;
        const auto i = static_cast<std::size_t>(at);
        chips_[i] = chip;
        if (swaps && !blocked) {
            // A swap needs a chip on both sides, no blocker on either, and a passable link.
            swappable_.Set(at);
            if (const Slot* right = (*slot)[Side::Right])
                (right->coord == slot->coord + int2{1, 0} ? linkedRight : farRight_).Set(at);
            if (const Slot* top = (*slot)[Side::Top])
                (top->coord == slot->coord + int2{0, 1} ? linkedTop : farTop_).Set(at);
        }
        if (!((byColour || still) ? chip->IsMatchebleByColour() : chip->IsMatcheble()))
            continue;
        colours_[i] = chip->id;
        if (swaps) {
            if (chip->id >= 0 && chip->id < kPlainColours) {
                plain_[static_cast<std::size_t>(chip->id)].Set(at);
            } else {
                unplain_.Set(at);
                if (chip->id == kUniversal)
                    universal_.Set(at);
            }
        }
    }
    count_ = count;
    if (!swaps)
        return;
    blockersKnown_ = true;
    swapRight_ = (linkedRight & swappable_.Beside(1)) | farRight_;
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

bool ColourGrid::MayLine(int at) const {
    const auto colourAt = [this](int i) { return colours_[static_cast<std::size_t>(i)]; };
    return Lines(at, colourAt(at), colourAt);
}

bool ColourGrid::MaySquare(int at) const {
    const auto colourAt = [this](int i) { return colours_[static_cast<std::size_t>(i)]; };
    return squares_ && Squares(at, colourAt(at), colourAt);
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
        // The straight neighbours by coordinate, as the chip counts them: a place off the board is empty.
        const int at = Index(slot->coord);
        const int blocked = blocked_.Test(at + kStride) + blocked_.Test(at - kStride) +
                            blocked_.Test(at + 1) + blocked_.Test(at - 1);
        if (const std::optional<std::int32_t> worth = chip.WorthOfItsCell(blocked))
            return *worth;
    }
    return chip.GetPotencial();
}

bool ColourGrid::MaySquareAs(int2 c, std::int32_t id) const {
    const auto colourAt = [this](int i) { return colours_[static_cast<std::size_t>(i)]; };
    return Squares(Index(c), id, colourAt);
}

bool ColourGrid::LooksAfterSwap(int at, int from, std::int32_t arriving, std::int32_t leaving) const {
    const auto colourAt = [this, from, leaving](int i) {
        return i == from ? leaving : colours_[static_cast<std::size_t>(i)];
    };
    return Lines(at, arriving, colourAt) || (squares_ && Squares(at, arriving, colourAt));
}

void ColourGrid::Trade(int a, int b) {
    std::swap(colours_[static_cast<std::size_t>(a)], colours_[static_cast<std::size_t>(b)]);
    std::swap(chips_[static_cast<std::size_t>(a)], chips_[static_cast<std::size_t>(b)]);
}

bool ColourGrid::Bits::None() const {
    std::uint64_t any = 0;
    for (const std::uint64_t w : words)
        any |= w;
    return any == 0;
}

ColourGrid::Bits ColourGrid::Bits::Beside(int step) const {
    // Every step of the analyses is shorter than a word.
    static_assert(2 * kStride < 64);
    Bits out;
    constexpr std::size_t n = std::tuple_size_v<decltype(words)>;
    if (step > 0) {
        const int back = 64 - step;
        for (std::size_t k = 0; k < n; ++k)
            out.words[k] = (words[k] >> step) | (k + 1 < n ? words[k + 1] << back : 0);
    } else {
        const int s = -step, back = 64 + step;
        for (std::size_t k = 0; k < n; ++k)
            out.words[k] = (words[k] << s) | (k > 0 ? words[k - 1] >> back : 0);
    }
    return out;
}

ColourGrid::Bits ColourGrid::Bits::operator&(const Bits& o) const {
    Bits out;
    for (std::size_t k = 0; k < words.size(); ++k)
        out.words[k] = words[k] & o.words[k];
    return out;
}

ColourGrid::Bits ColourGrid::Bits::operator|(const Bits& o) const {
    Bits out;
    for (std::size_t k = 0; k < words.size(); ++k)
        out.words[k] = words[k] | o.words[k];
    return out;
}

void ColourGrid::PrepareSwaps() {
    std::array<Bits, kPlainColours> joins; // by colour: the cells whose chip joins it
    for (std::size_t k = 0; k < joins.size(); ++k)
        joins[k] = plain_[k] | universal_;
    for (std::size_t k = 0; k < joins.size(); ++k) {
        const Bits& j = joins[k];
        std::array<Bits, 4>& arrivals = arrivals_[k];
        if (j.None()) {
            arrivals = {};
            continue;
        }
        // Each cell's bit says whether its neighbour `step` away joins.
        const Bits r1 = j.Beside(1), r2 = j.Beside(2), l1 = j.Beside(-1), l2 = j.Beside(-2);
        const Bits t1 = j.Beside(kStride), t2 = j.Beside(2 * kStride), b1 = j.Beside(-kStride),
                   b2 = j.Beside(-2 * kStride);
        const Bits vertical = (t1 & b1) | (t1 & t2) | (b1 & b2);
        const Bits horizontal = (l1 & r1) | (l1 & l2) | (r1 & r2);
        arrivals[0] = (l1 & l2) | vertical;   // from the right: no partner there
        arrivals[1] = (r1 & r2) | vertical;   // from the left
        arrivals[2] = (b1 & b2) | horizontal; // from above
        arrivals[3] = (t1 & t2) | horizontal; // from below
        if (squares_) {
            const Bits topRight = t1 & r1 & j.Beside(kStride + 1);
            const Bits bottomLeft = b1 & l1 & j.Beside(-kStride - 1);
            const Bits rightBottom = r1 & b1 & j.Beside(1 - kStride);
            const Bits leftTop = l1 & t1 & j.Beside(kStride - 1);
            arrivals[0] |= bottomLeft | leftTop;
            arrivals[1] |= topRight | rightBottom;
            arrivals[2] |= bottomLeft | rightBottom;
            arrivals[3] |= topRight | leftTop;
        }
    }
    swapsPrepared_ = true;
}

ColourGrid::Bits ColourGrid::SwapCandidates(bool rows, const Bits& named) const {
    // The chip of `at` and the one of `near` = `at` + step trade cells. For each the bits answer as
    // MayMatchAfterSwap does when it arrives with a plain colour at a cell whose own chip is neither
    // universal nor of its colour (one colour on both sides is no move: matchable colours are the chips'
    // ids). An arriving chip that cannot match makes nothing; one of another colour (universal, say), or
    // a universal chip leaving, is taken as a candidate.
    const int step = rows ? 1 : kStride;
    const std::size_t intoAt = rows ? 0 : 2;   // the side of `at` the chip arrives from: right, above
    const std::size_t intoNear = rows ? 1 : 3; // and of `near`: left, below
    Bits atMay = unplain_.Beside(step) | universal_;
    Bits nearMay = unplain_ | universal_.Beside(step);
    for (std::size_t k = 0; k < plain_.size(); ++k) {
        atMay |= plain_[k].Beside(step) & arrivals_[k][intoAt];
        nearMay |= plain_[k] & arrivals_[k][intoNear].Beside(step);
    }
    const Bits swaps = rows ? swapRight_ : swapTop_;
    const Bits far = rows ? farRight_ : farTop_; // not judged here: always candidates
    return swaps & (atMay | nearMay | (named & named.Beside(step)) | far);
}

} // namespace Zelk
