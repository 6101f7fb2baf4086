// Which cells chips can ever reach again: the refill analysis of a level, held against the real board.
#include "board/RefillMap.h"
#include "board/Slot.h"
#include "core/LevelFile.h"
#include "support/GameWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Zelk;
using nlohmann::json;
using Zelk::Testing::GameWorld;

namespace {

// Holds one table of small boards against both the refill analysis and a real board. The analysis
// must list the unfed cells, and a board that starts without chips must come to rest with just
// those cells empty, so a case added to the table is checked both ways. The lists are compared in
// order, so unfed has to be written from the bottom row up and from left to right. A last test
// runs the analysis over the shipped levels.
struct Case {
    const char* what;
    std::vector<std::string> cells;
    json record;
    std::vector<int2> unfed;
};

// Small boards, each with the way a cell can be cut off from every chip, and its twin that is fed.
const std::vector<Case>& Cases() {
    // G is a cell with a generator, a dot a plain cell and a space a hole. Rows run from the top
    // down, so the last row " . " of the first case is the cell {1, 0}.
    static const std::vector<Case> cases{
        {"under a hole whose neighbours end at holes too: no chip slides off a cell that has none below",
         {"GGG", ". .", " . "},
         json::object(),
         {{1, 0}}},
        {"under a hole with full columns beside it: fed by a slide round the corner",
         {"GGG", ". .", "..."},
         json::object(),
         {}},
        {"a corner only a diagonal could feed, with no corner to slide round",
         {"GG", ".."},
         {{"board", {{"gravity", {"11", ".."}}}}},
         {{1, 0}}},
        {"behind two walls that meet at its corner",
         {"GG", "..", ".."},
         {{"walls", {{"horizontal", {{1, 1}}}, {"vertical", {{1, 0}}}}}},
         {{1, 0}}},
        {"under one wall only: fed by a slide past its end",
         {"GG", "..", ".."},
         {{"walls", {{"horizontal", {{1, 1}}}}}},
         {}},
        {"across a gap with no teleport", {"G", " ", "."}, json::object(), {{0, 0}}},
        {"fed only by a teleport across the gap",
         {"G", " ", "."},
         {{"teleports", {{{"from", {0, 2}}, {"to", {0, 0}}}}}},
         {}},
        {"level 8 as it shipped: below the middle hole, between holes",
         {"GGGGGGGG", "........", ".. .. ..", "...  ...", "...  ...", ".. .. ..", "........", "........"},
         json::object(),
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}}},
        {"level 37 as it shipped: the bottom corners of the slope",
         {"GGGGGGGGG", ".........", ".........", ".........", ".........", ".........", ".........",
          "........."},
         {{"board",
           {{"gravity",
             {".........", ".........", ".........", ".........", ".........", "3.......1", "33.....11",
              "333...111"}}}}},
         {{0, 0}, {8, 0}}},
    };
    return cases;
}

TEST(Refill, TheAnalysisNamesEveryCellNoChipReaches) {
    for (const Case& c : Cases()) {
        const LevelProfile level = GameWorld::Level(c.cells, c.record);
        EXPECT_EQ(RefillMap::OfLevel(level).Unfed(), c.unfed) << c.what;
        const std::vector<std::string> problems = RefillMap::Problems(level, "x.json: level 3");
        // A level gives one problem however many cells are unfed: the four of level 8 share a
        // single line.
        ASSERT_EQ(problems.size(), c.unfed.empty() ? 0u : 1u) << c.what;
        if (!c.unfed.empty()) {
            EXPECT_TRUE(problems[0].starts_with("x.json: level 3: board.cells: ")) << problems[0];
            EXPECT_NE(problems[0].find(RefillMap::Describe(c.unfed)), std::string::npos) << problems[0];
        }
    }
}

// The analysis is only worth anything if it is the board's own rules: a board that starts without a
// chip, once still, has filled exactly the cells the analysis says chips reach.
TEST(Refill, AnEmptyBoardFillsExactlyTheCellsTheAnalysisFeeds) {
    for (const Case& c : Cases()) {
        // A copy, because the chips are added to it below and the table is shared by the tests.
        json record = c.record;
        std::vector<std::string> none;
        for (std::string row : c.cells) {
            // Holes stay holes and every other cell, a generator's too, starts empty: "GGG"
            // becomes "---" and ". ." becomes "- -".
            for (char& ch : row)
                ch = ch == ' ' ? ' ' : '-';
            none.push_back(row);
        }
        // Only the chips are set, so a record that already has a board part, such as one with
        // turned gravity, keeps it.
        record["board"]["chips"] = none;
        const LevelProfile level = GameWorld::Level(c.cells, record);
        GameWorld w{{.sessionRoutines = false}};
        ASSERT_TRUE(w.PlayLevel(level)) << c.what;
        ASSERT_TRUE(w.RunUntilStill()) << c.what;
        std::vector<int2> empty;
        for (const SlotSettings& s : *level.slots)
            if (!GameWorld::ChipAt(s.position))
                empty.push_back(s.position);
        // Puts the cells in the order of the table, lower rows first, as in {3, 1}, {4, 1}, {3,
        // 2}, {4, 2}; the level's own order of slots may differ.
        std::sort(empty.begin(), empty.end(),
                  [](int2 a, int2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_EQ(empty, c.unfed) << c.what;
    }
}

TEST(Refill, EveryShippedLevelRefills) {
    const LevelFile::IndexResult index = LevelFile::LoadLevelIndex(ZELK_DATA_DIR);
    // An index that loaded no levels would have no problems either, so the count is checked first.
    ASSERT_GE(index.levels.size(), 60u);
    // Compared with an empty list instead of asking whether it is empty, so a failure prints the
    // problems themselves.
    EXPECT_EQ(RefillMap::Problems(index), std::vector<std::string>{});
}

} // namespace
