// The per-attempt field: its copy of the level and the starting colours with their colour mask.
#include "CoreWorld.h"
#include "core/Field.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace Zelk;
using Zelk::Testing::CoreWorld;

namespace {

// A width × height board of open cells in the order the level files list them.
LevelProfile OpenBoard(int width, int height, int colorCount) {
    LevelProfile p;
    p.width = width;
    p.height = height;
    p.colorCount = colorCount;
    // x runs fastest, so the entry for (x, y) has the index y * width + x. The tests below pick
    // cells by it: 40 on a 9 by 9 board is (4, 4), and 5 on a 4 by 4 board is (1, 1).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.slots->emplace_back(x, y);
    return p;
}

// Follows the mapping from 0 until it comes back to 0. A short cycle such as 0, 1, 0 returns after
// 2 steps and fails; the limit on steps ends the walk for a table that does not lead back to 0.
// Entries must lie from 0 to 5, since each is used as the next index.
bool IsSingleCycle(const std::array<int, 6>& m) {
    int at = 0, steps = 0;
    do {
        at = m[static_cast<std::size_t>(at)];
        ++steps;
    } while (at != 0 && steps <= 6);
    return steps == 6;
}

TEST(FieldCopy, TakesTheFirstEntryOfAPositionInTheProfilesOrderAndLeavesTheProfileAlone) {
    CoreWorld w;
    LevelProfile p;
    p.width = 4;
    p.height = 4;
    p.colorCount = 4;
    SlotSettings first(2, 3), second(2, 3), other(0, 0), last(1, 0);
    first.chip = "Stone";
    second.chip = "Sugar";
    other.color_id = 2;
    *p.slots = {first, other, second, last};
    p.wall_vertical->push_back({1, 0});
    p.wall_horizontal->push_back({0, 1});

    const Field field(p.GetClone());
    // Four entries make three slots, since (2, 3) is listed twice and the first one, Stone, is
    // kept.
    EXPECT_EQ(field.slots.size(), 3u);
    ASSERT_NE(field.GetSlot(2, 3), nullptr);
    EXPECT_EQ(field.GetSlot(int2(2, 3))->chip, "Stone");
    EXPECT_EQ(field.GetSlot(3, 3), nullptr);
    EXPECT_EQ(field.GetSlot(-1, 0), nullptr);
    EXPECT_EQ(field.GetSlot(int2::Null), nullptr);
    std::vector<int2> order;
    for (const auto& [position, slot] : field.slots)
        order.push_back(position);
    EXPECT_EQ(order, (std::vector<int2>{{2, 3}, {0, 0}, {1, 0}}));
    EXPECT_EQ(field.wall_vertical, std::vector<int2>{int2(1, 0)});
    EXPECT_EQ(field.wall_horizontal, std::vector<int2>{int2(0, 1)});
    EXPECT_EQ((*p.slots)[0].color_id, 0) << "colours are chosen on the field's own copies";
    EXPECT_EQ((*p.slots)[1].color_id, 2);
}

TEST(StartingColours, OpenNeighboursNeverMatchWhenColoursAreEnough) {
    // A cell has at most four open neighbours, so with five or six colours at least one is left to
    // choose.
    for (int colours : {5, 6})
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            CoreWorld w(seed);
            LevelProfile p = OpenBoard(9, 9, colours);
            (*p.slots)[40].color_id = 2; // a designed centre: its open neighbours avoid it too
            const Field field(p);
            for (const auto& [position, slot] : field.slots) {
                EXPECT_GE(slot.color_id, 0);
                EXPECT_LT(slot.color_id, 6);
                // Right and Top are enough: each pair of neighbours is met once, from its left or
                // lower cell.
                for (Side side : {Side::Right, Side::Top}) {
                    if (const SlotSettings* n = field.GetSlot(position + side)) {
                        ASSERT_NE(n->color_id, slot.color_id)
                            << "seed " << seed << " colours " << colours << " at " << position.ToString();
                    }
                }
            }
            // The mask's first entries are the real colours of this level: designed colour n
            // becomes colorMask[n - 1].
            const std::set<int> used(field.colorMask.begin(), field.colorMask.begin() + colours);
            for (const auto& [position, slot] : field.slots)
                EXPECT_TRUE(used.contains(slot.color_id)) << "only the level's colours appear";
        }
}

TEST(StartingColours, TheFallbackDrawsFromAllColoursWhenTheNeighboursTakeThemAll) {
    std::array<int, 3> seen{};
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        CoreWorld w(seed);
        LevelProfile p;
        p.colorCount = 3;
        // Each entry is x, y and designed colour. The four neighbours of (1, 1) use 1, 2, 3 and 1,
        // so none of the three colours is left for the centre, whose 0 asks for a random one.
        for (auto [x, y, c] : {std::array{1, 2, 1}, {1, 0, 2}, {2, 1, 3}, {0, 1, 1}, {1, 1, 0}}) {
            p.slots->emplace_back(x, y);
            p.slots->back().color_id = c;
        }
        const Field field(p);
        // Undo the mask to read the designed colour the centre was given.
        const auto& m = field.colorMask;
        const int real = field.GetSlot(1, 1)->color_id;
        const auto designed = std::find(m.begin(), m.end(), real) - m.begin();
        ASSERT_LT(designed, 3);
        ++seen[static_cast<std::size_t>(designed)];
    }
    // 300 seeds give about 100 for each colour; 70 leaves room for chance, and the fixed seeds
    // make the result repeatable.
    for (int n : seen)
        EXPECT_GT(n, 70) << "each of the three colours about a third of the time";
}

TEST(ColourMask, IsASingleCycleThroughAllSixColours) {
    std::set<std::array<int, 6>> masks;
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        CoreWorld w(seed);
        const Field field(OpenBoard(2, 2, 6));
        std::array<int, 6> sorted = field.colorMask;
        std::sort(sorted.begin(), sorted.end());
        // This has to hold before IsSingleCycle uses the entries as indices, so a failure ends the
        // test here.
        ASSERT_EQ(sorted, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
        for (int i = 0; i < 6; ++i)
            ASSERT_NE(field.colorMask[static_cast<std::size_t>(i)], i) << "seed " << seed;
        ASSERT_TRUE(IsSingleCycle(field.colorMask)) << "seed " << seed;
        masks.insert(field.colorMask);
    }
    // Six colours in one ring can be ordered in 5! = 120 ways, so 3000 seeds give each about 25
    // draws on average.
    EXPECT_EQ(masks.size(), 120u) << "every one of the 5! cycles is drawn";
}

TEST(ColourMask, MapsDesignedColoursAndLeavesNoColourAlone) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        CoreWorld w(seed);
        LevelProfile p = OpenBoard(4, 4, 6);
        for (SlotSettings& s : *p.slots)
            s.color_id = 1;
        (*p.slots)[5].color_id = -1;
        (*p.slots)[6].color_id = 6;
        const Field field(p);
        // -1 is passed through unchanged, colour 6 takes the last mask entry and colour 1 the
        // first. Designed colours stay equal side by side; only drawn ones avoid their neighbours.
        for (const auto& [position, slot] : field.slots) {
            if (position == int2(1, 1))
                EXPECT_EQ(slot.color_id, -1);
            else if (position == int2(2, 1))
                EXPECT_EQ(slot.color_id, field.colorMask[5]);
            else
                EXPECT_EQ(slot.color_id, field.colorMask[0]);
        }
        EXPECT_NE(field.colorMask[0], 0);
    }
}

TEST(StartingColours, TheSameSeedGivesTheSameBoard) {
    auto colours = [](std::uint64_t seed) {
        CoreWorld w(seed);
        const Field field(OpenBoard(6, 6, 4));
        std::vector<int> out;
        for (const auto& [position, slot] : field.slots)
            out.push_back(slot.color_id);
        return out;
    };
    EXPECT_EQ(colours(7), colours(7));
    EXPECT_NE(colours(7), colours(8));
}

} // namespace
