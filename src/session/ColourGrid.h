#pragma once

#include "core/CellTable.h"
#include "core/int2.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <tuple>

namespace Zelk {

class Chip;
class Slot;

// The board at one moment, read once into flat arrays by coordinate: for each cell its chip, and the colour
// id of that chip when match detection may use the chip now, else none. The scans and the move search ask
// it first whether a cell can be part of a line or a square at all, and run the full analyses (with their
// worth and their chip lists) only where it says yes, reading the runs from here rather than through the
// cell table. It answers exactly as the analyses decide whether a match exists, so a no is never wrong; a
// yes may still find nothing.
class ColourGrid {
public:
    // One cell of the board, in the board's order.
    struct Cell {
        Slot* slot;
        int at; // the cell's place in the grid
    };
    // Reads the live board (Slot::all); `byColour` as the analyses take it, `squares` whether 2 × 2 blocks
    // count as matches, `swaps` whether to note each cell's swaps too (the move search).
    ColourGrid(bool byColour, bool squares, bool swaps = false);

    const Cell* begin() const { return cells_.data(); }
    const Cell* end() const { return cells_.data() + count_; }

    // The largest board with a margin of two empty cells all round, so that the runs and blocks around a
    // cell of the board never need a bounds check.
    static constexpr int kMargin = 2;
    static constexpr int kStride = LevelProfile::maxSize + 2 * kMargin;
    static constexpr int kPlaces = kStride * kStride;
    // A cell's place in the grid.
    static constexpr int Index(int2 c) { return (c.y + kMargin) * kStride + c.x + kMargin; }

    // A bit per grid place, shifted as a whole in four words. Places are never negative; taken unsigned,
    // the word and the bit are a shift and a mask.
    struct Bits {
        std::array<std::uint64_t, kPlaces / 64> words{};

        void Set(int i) {
            const auto u = static_cast<unsigned>(i);
            words[u / 64] |= std::uint64_t{1} << (u % 64);
        }
        bool Test(int i) const {
            const auto u = static_cast<unsigned>(i);
            return (words[u / 64] >> (u % 64)) & 1;
        }
        bool None() const {
            std::uint64_t any = 0;
            for (const std::uint64_t w : words)
                any |= w;
            return any == 0;
        }
        // Bit i of the result is bit i + step of this one: whether the place `step` away is set. Here, so
        // that the steps the scans know are shifts by constants.
        Bits Beside(int step) const {
            // Every step of the analyses is shorter than a word.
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
        // Beside(step) for a step along the rows of at most the margin: no bit of a cell of the board
        // moves into another row, so each word shifts alone. Exact at the board's places wherever the
        // bits shifted are clear off the board (the margins): what the plain shift gets wrong is a bit
        // that crosses into the next word, which only a margin place can be next to.
        Bits Across(int step) const {
            Bits out;
            for (std::size_t k = 0; k < words.size(); ++k)
                out.words[k] = step > 0 ? words[k] >> step : words[k] << -step;
            return out;
        }
        Bits operator&(const Bits& o) const {
            Bits out;
            for (std::size_t k = 0; k < words.size(); ++k)
                out.words[k] = words[k] & o.words[k];
            return out;
        }
        Bits operator|(const Bits& o) const {
            Bits out;
            for (std::size_t k = 0; k < words.size(); ++k)
                out.words[k] = words[k] | o.words[k];
            return out;
        }
        Bits& operator|=(const Bits& o) { return *this = *this | o; }
    };

    // Calls `f` with the cell of each place in `places` (cells of the board only), in the board's order.
    template <class F> void ForEachCell(const Bits& places, F f) const {
        std::array<std::uint64_t, (kCellCount + 63) / 64> inOrder{}; // a bit per cell, by its rank
        for (std::size_t k = 0; k < places.words.size(); ++k)
            for (std::uint64_t w = places.words[k]; w; w &= w - 1) {
                const std::size_t rank = rank_[k * 64 + static_cast<std::size_t>(std::countr_zero(w))];
                inOrder[rank / 64] |= std::uint64_t{1} << (rank % 64);
            }
        for (std::size_t k = 0; k < inOrder.size(); ++k)
            for (std::uint64_t w = inOrder[k]; w; w &= w - 1)
                f(cells_[k * 64 + static_cast<std::size_t>(std::countr_zero(w))]);
    }
    Chip* ChipAt(int at) const { return chips_[static_cast<std::size_t>(at)]; }
    // Read with the swaps: whether the place holds a chip that may be swapped (no blocker over it).
    bool Swappable(int at) const { return swappable_.Test(at); }
    // The chip at `c` when it carries on a match of colour `id`, else null: as the analyses judge it.
    Chip* Joining(int2 c, std::int32_t id) const {
        const auto i = static_cast<std::size_t>(Index(c));
        return Joins(colours_[i], id) ? chips_[i] : nullptr;
    }

    // Chip::GetPotencial of a chip of the board. For a chip whose worth is that of its cell the grid tells
    // it the blockers beside its cell, read with the board (they do not change while the grid is used;
    // chips only trade cells), rather than the chip finding them in the cell table.
    std::int32_t Worth(Chip& chip) const;

    // Whether the analysed chip, standing at `c`, may match at all.
    bool Usable(int2 c, const Chip&) const { return colours_[static_cast<std::size_t>(Index(c))] != kNone; }

    // Whether a chip of colour `id` at `c` would have a 2 × 2 block of that colour around it: the answer
    // of the square analysis before it looks, never no where it finds one.
    bool MaySquareAs(int2 c, std::int32_t id) const;
    // For the whole board at once: the places whose chip is in a line of three or more of its colour
    // (universal chips joining), and those whose chip is in a 2 × 2 block of its colour (none when squares
    // do not count). A universal chip, or one of a colour the bits do not keep, is always among them.
    struct Matches {
        Bits lines;
        Bits squares;
    };
    Matches MayMatch() const;
    // The same for the chip that arrives at `at` when the chips at `at` and `from` (its straight neighbour
    // on the named side, which the move search knows for every swap it asks about) trade cells: whether
    // it may be in a line, and whether in a square.
    struct MayForm {
        bool line = false;
        bool square = false;
        bool any() const { return line || square; }
    };
    MayForm MayMatchAfterSwapRight(int at, int from) const {
        return MayMatchAfterSwap(at, from, from == at + 1 ? 0 : -1);
    }
    MayForm MayMatchAfterSwapLeft(int at, int from) const {
        return MayMatchAfterSwap(at, from, from == at - 1 ? 1 : -1);
    }
    MayForm MayMatchAfterSwapUp(int at, int from) const {
        return MayMatchAfterSwap(at, from, from == at + kStride ? 2 : -1);
    }
    MayForm MayMatchAfterSwapDown(int at, int from) const {
        return MayMatchAfterSwap(at, from, from == at - kStride ? 3 : -1);
    }
    // Trades the chips of two grid places, as Slot::TradeChips does on the board; only while nothing
    // moves, when whether a chip may match does not depend on where it stands. A second call undoes it.
    void Trade(int a, int b);

    // Works out, for the whole board at once, where a chip of each plain colour would match if it arrived
    // from each straight side; MayMatchAfterSwap then reads one bit for a swap of two plain colours. For
    // the move search, which asks about every swap of the board; the grid must have been read with
    // `swaps`.
    void PrepareSwaps();
    // After PrepareSwaps: the cells whose swap with their neighbour to the right (`rows`) or above may be
    // a move, given the cells whose chips are of kinds the mix table names. A match may form on one side
    // or the other, or both chips are named; every swap that is a move is among them, and each is still
    // to be asked in full (MayMatchAfterSwap..., the mix table).
    Bits SwapCandidates(bool rows, const Bits& named) const;

private:
    // No cell, no chip, or a chip that cannot match; the colour id of no colour, which never matches.
    static constexpr std::int32_t kNone = -1;

    static bool Joins(std::int32_t colour, std::int32_t id) {
        return colour != kNone && (colour == id || colour == kUniversal);
    }

    static constexpr std::int32_t kUniversal = 10; // Chip::universalColorId
    // `side` is where `from` lies as the prepared cells number it (Right, Left, Top, Bottom), -1 for none.
    MayForm MayMatchAfterSwap(int at, int from, int side) const {
        const std::int32_t arriving = colours_[static_cast<std::size_t>(from)];
        const std::int32_t leaving = colours_[static_cast<std::size_t>(at)];
        // The chip going the other way cannot join a plain arriving colour of another: the cell it goes to
        // is then simply not a partner, and the prepared cells answer.
        if (arrivals_ && side >= 0 && arriving >= 0 && arriving < kPlainColours && leaving != arriving &&
            leaving != kUniversal) {
            const auto colour = static_cast<std::size_t>(arriving);
            const auto from_ = static_cast<std::size_t>(side);
            return {arrivals_->lines[colour][from_].Test(at), arrivals_->squares[colour][from_].Test(at)};
        }
        return LooksAfterSwap(at, from, arriving, leaving);
    }
    MayForm LooksAfterSwap(int at, int from, std::int32_t arriving, std::int32_t leaving) const;
    template <class ColourAt> static bool Lines(int at, std::int32_t id, ColourAt colourAt);
    template <class ColourAt> static bool Squares(int at, std::int32_t id, ColourAt colourAt);

    static constexpr std::int32_t kPlainColours = 6;

    std::array<std::int32_t, kPlaces> colours_;
    std::array<Chip*, kPlaces> chips_; // set at the board's cells only, the only places read
    std::array<Cell, kCellCount> cells_;
    // By place, where its cell stands in cells_; kNoRank off the board.
    static constexpr std::uint8_t kNoRank = 0xff;
    static_assert(kCellCount < kNoRank);
    std::array<std::uint8_t, kPlaces> rank_;
    std::size_t count_ = 0;
    bool squares_;
    // By plain colour and the side the chip arrives from (Right, Left, Top, Bottom): the cells it would
    // be in a line in, and those it would be in a square in, its neighbour on that side taking the cell's
    // own chip of another, not universal, colour. Made by PrepareSwaps only: a scan has no use for them.
    struct Arrivals {
        Arrivals() {} // declared, so that std::optional sees it inside this class (clang)
        std::array<std::array<Bits, 4>, kPlainColours> lines;
        std::array<std::array<Bits, 4>, kPlainColours> squares;
    };
    std::optional<Arrivals> arrivals_;
    // By plain colour the cells of exactly that colour; the cells of a universal chip; those of any other
    // matchable colour (universal too), which the bits cannot judge. Read with the swaps: the chips that
    // may be swapped; the cells with a swap to the right and above; and the cells whose link on that side
    // is to a cell other than the next place (a link is made to the neighbour by coordinate, so none is,
    // but the search does not count on it).
    std::array<Bits, kPlainColours> plain_;
    Bits universal_;
    Bits unplain_;
    Bits swappable_;
    Bits swapRight_, swapTop_, farRight_, farTop_;
    // By cell (as cells_): the chip whose worth was last worked out there, from its cell, and that worth.
    // Nothing a worth reads changes while the grid is used but where chips stand, so the worth of the same
    // chip in the same cell is worked out once.
    struct Worked {
        const Chip* chip;
        std::int32_t worth;
    };
    mutable std::array<Worked, kCellCount> worths_;
    // The cells holding a blocker: read with the swaps, else when a worth first asks.
    void NoteBlockers() const;
    mutable Bits blocked_;
    mutable bool blockersKnown_ = false;
};

} // namespace Zelk
