#pragma once

#include "core/LevelProfile.h"
#include "core/int2.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zelk {

// The cells of the largest board numbered row by row: the dense index of CellTable, and of the grids the
// scans and the move search keep for one look at the board.
inline constexpr std::size_t kCellCount = LevelProfile::maxSize * LevelProfile::maxSize;
constexpr std::size_t CellIndex(int2 c) {
    return static_cast<std::size_t>(c.y * LevelProfile::maxSize + c.x);
}

// Cells by coordinate, iterated in the order they were added (the order of the level's cell list, which
// the rules depend on). A dense index over the largest board finds a cell without hashing.
template <class T> class CellTable {
public:
    using Entry = std::pair<int2, T>;

    static constexpr bool InRange(int2 c) {
        return c.x >= 0 && c.y >= 0 && c.x < LevelProfile::maxSize && c.y < LevelProfile::maxSize;
    }

    CellTable() { index_.fill(-1); }

    // False, and nothing added, when the cell is already present or lies outside the largest board.
    bool Add(int2 c, T value) {
        if (!InRange(c) || index_[CellIndex(c)] >= 0)
            return false;
        index_[CellIndex(c)] = static_cast<std::int16_t>(entries_.size());
        entries_.emplace_back(c, std::move(value));
        return true;
    }

    T* Find(int2 c) {
        const int i = InRange(c) ? index_[CellIndex(c)] : -1;
        return i >= 0 ? &entries_[static_cast<std::size_t>(i)].second : nullptr;
    }
    const T* Find(int2 c) const { return const_cast<CellTable*>(this)->Find(c); }
    bool Contains(int2 c) const { return Find(c) != nullptr; }

    void Clear() {
        entries_.clear();
        index_.fill(-1);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const Entry& at(std::size_t i) const { return entries_.at(i); }

private:
    std::vector<Entry> entries_;
    std::array<std::int16_t, kCellCount> index_{};
};

} // namespace Zelk
