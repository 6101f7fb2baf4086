#pragma once

#include "core/LevelProfile.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Zelk {

class Chip;

// The chips of one match, held in place. A line through a cell of the largest board has at most 23 chips
// (the cell and eleven more each way) and a square at most 9, so the scans that the bot runs thousands of
// times never allocate. A full list ignores further chips, which no board can produce.
class SolutionChips {
public:
    static constexpr std::size_t capacity = 2 * (LevelProfile::maxSize - 1) + 1;

    // Only the entries in use are ever written or read: a scan makes hundreds of these.
    SolutionChips() {}
    SolutionChips(const SolutionChips& o) : size_(o.size_) { std::copy(o.begin(), o.end(), items_.data()); }
    SolutionChips& operator=(const SolutionChips& o) {
        size_ = o.size_;
        std::copy(o.begin(), o.end(), items_.data());
        return *this;
    }

    void push_back(Chip* chip) {
        if (size_ < capacity)
            items_[size_++] = chip;
    }
    bool Contains(const Chip* chip) const { return std::find(begin(), end(), chip) != end(); }
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Chip* operator[](std::size_t i) const { return items_[i]; }
    Chip* front() const { return items_[0]; }
    Chip** begin() { return items_.data(); }
    Chip** end() { return items_.data() + size_; }
    Chip* const* begin() const { return items_.data(); }
    Chip* const* end() const { return items_.data() + size_; }

private:
    std::array<Chip*, capacity> items_;
    std::size_t size_ = 0;
};

// One match as found from one cell: a line (or the crossing of two) through it, or the 2 × 2 blocks
// around it. It points at chips and owns nothing; it is made by a scan and used within the same frame,
// before anything can have removed its chips.
struct Solution {
    std::int32_t count = 0;
    // The summed worth of destroying the chips for the level's target.
    std::int32_t potential = 0;
    // The colour matched: for a universal chip, the colour it matched as.
    std::int32_t id = 0;
    // The analysed cell's chip first.
    SolutionChips chips;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool v = false;
    bool h = false;
    bool q = false;
};

} // namespace Zelk
