#pragma once

#include "core/CellTable.h"
#include "core/int2.h"

#include <array>
#include <bitset>
#include <climits>
#include <cstdint>

namespace Zelk {

// The board's matchable colours at one moment, by coordinate: for each cell the colour id of its chip when
// match detection may use that chip now, else none. The scans and the move search ask it first whether a
// cell can be part of a line or a square at all, and run the full analyses (with their worth and their
// chip lists) only where it says yes. It answers exactly as the analyses decide whether a match exists,
// so a no is never wrong; a yes may still find nothing.
class ColourGrid {
public:
    // Reads the live board (Slot::all); `byColour` as the analyses take it, `squares` whether 2 × 2 blocks
    // count as matches.
    ColourGrid(bool byColour, bool squares);

    // Whether the chip at cell `c` of the board is in a line of three or more of its colour (universal
    // chips joining).
    bool MayLine(int2 c) const;
    // Whether the chip at `c` is in a 2 × 2 block of its colour.
    bool MaySquare(int2 c) const;
    // The same for the chip that arrives at `at` when the chips at `at` and `from` (a straight neighbour)
    // trade cells.
    bool MayMatchAfterSwap(int2 at, int2 from) const {
        const int a = Index(at);
        const int f = Index(from);
        const std::int32_t arriving = colours_[static_cast<std::size_t>(f)];
        const std::int32_t leaving = colours_[static_cast<std::size_t>(a)];
        // The chip going the other way cannot join a plain arriving colour of another: the cell it goes to
        // is then simply not a partner, and the prepared cells answer.
        if (swapsPrepared_ && arriving >= 0 && arriving < kPlainColours && leaving != arriving &&
            leaving != kUniversal) {
            const int step = f - a;
            const int side = step == 1 ? 0 : step == -1 ? 1 : step == kStride ? 2 : step == -kStride ? 3 : -1;
            if (side >= 0)
                return arrivals_[static_cast<std::size_t>(arriving)][static_cast<std::size_t>(side)].test(
                    static_cast<std::size_t>(a));
        }
        return LooksAfterSwap(a, f, arriving, leaving);
    }

    // Works out, for the whole board at once, where a chip of each plain colour would match if it arrived
    // from each straight side; MayMatchAfterSwap then reads one bit for a swap of two plain colours. For
    // the move search, which asks about every swap of the board.
    void PrepareSwaps();

private:
    static constexpr std::int32_t kNone = INT32_MIN; // no cell, no chip, or a chip that cannot match
    // The largest board with a margin of two empty cells all round, so that the runs and blocks around a
    // cell of the board never need a bounds check.
    static constexpr int kMargin = 2;
    static constexpr int kStride = LevelProfile::maxSize + 2 * kMargin;

    static constexpr int Index(int2 c) { return (c.y + kMargin) * kStride + c.x + kMargin; }
    static bool Joins(std::int32_t colour, std::int32_t id) {
        return colour != kNone && (colour == id || colour == kUniversal);
    }

    static constexpr std::int32_t kUniversal = 10; // Chip::universalColorId
    bool LooksAfterSwap(int at, int from, std::int32_t arriving, std::int32_t leaving) const;
    template <class ColourAt> static bool Lines(int at, std::int32_t id, ColourAt colourAt);
    template <class ColourAt> static bool Squares(int at, std::int32_t id, ColourAt colourAt);

    // A bit per cell of the grid.
    using Cells = std::bitset<kStride * kStride>;
    static constexpr std::int32_t kPlainColours = 6;

    std::array<std::int32_t, kStride * kStride> colours_;
    bool squares_;
    // By plain colour and the side the chip arrives from (Right, Left, Top, Bottom): the cells it would
    // match in, its neighbour on that side taking the cell's own chip of another, not universal, colour.
    std::array<std::array<Cells, 4>, kPlainColours> arrivals_;
    bool swapsPrepared_ = false;
};

} // namespace Zelk
