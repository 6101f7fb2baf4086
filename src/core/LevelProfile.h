#pragma once

#include "core/FieldTarget.h"
#include "core/Limitation.h"
#include "core/SlotSettings.h"
#include "core/int2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zelk {

// One level as authored: board size, colours, target, limitation, star scores and its cells.
//
// The lists and the target counts are held through shared pointers: copies of a profile (GetClone, plain
// copies) share them, as every reader of a level expects. The profiles of the level registry are shared by
// every world of the process, so write only into lists of profiles you built yourself; the board works on
// a Field, which copies what it changes.
struct LevelProfile {
    static constexpr std::int32_t maxSize = 12; // largest width and height of a board
    static constexpr std::size_t colorTargets = 6;

    using TargetCounts = std::array<std::int32_t, colorTargets>;

    std::int32_t levelID = 0; // authoring identifier only
    std::int32_t level = 0;   // 1-based, set when the level is registered
    std::int32_t width = 9;
    std::int32_t height = 9;
    std::int32_t colorCount = 6;
    std::int32_t targetColorCount = 30; // authoring value only
    std::int32_t targetSugarDropsCount = 0;
    std::int32_t firstStarScore = 100;
    std::int32_t secondStarScore = 200;
    std::int32_t thirdStarScore = 300;
    float stonePortion = 0; // chance that a generator makes a stone instead of a coloured chip
    FieldTarget target = FieldTarget::None;
    Limitation limitation = Limitation::Moves;
    std::int32_t limit = 30;
    float ai_difficult = 0.7f; // authoring value only
    // For a Color target: chips to destroy per designed colour (index = designed colour id − 1).
    std::shared_ptr<TargetCounts> countOfEachTargetCount = std::make_shared<TargetCounts>();
    std::shared_ptr<std::vector<SlotSettings>> slots = std::make_shared<std::vector<SlotSettings>>();
    // c puts a wall on the left edge of cell c, between c and c + (−1, 0).
    std::shared_ptr<std::vector<int2>> wall_vertical = std::make_shared<std::vector<int2>>();
    // c puts a wall on the bottom edge of cell c, between c and c + (0, −1).
    std::shared_ptr<std::vector<int2>> wall_horizontal = std::make_shared<std::vector<int2>>();

    // The level that is selected or being played in this world; it stays set after the level ends, so the
    // next level and a restart can read it.
    static thread_local std::shared_ptr<const LevelProfile> main;

    // Throw std::out_of_range for an index outside 0 … 5.
    void SetTargetCount(int index, std::int32_t count);
    std::int32_t GetTargetCount(int index) const;

    // A copy sharing the lists and the target counts, marked as not authored (levelID −1).
    LevelProfile GetClone() const;
};

} // namespace Zelk
