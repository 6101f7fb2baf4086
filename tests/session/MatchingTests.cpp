// Match detection and resolution on the real game: boards of fixed chips, swaps made by dragging.
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/AudioLog.h"
#include "session/BoardFixture.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Zelk;
using nlohmann::json;
using Testing::BoardFixture;
using Testing::GameWorld;

namespace {

using Detection = BoardFixture;
using Resolution = BoardFixture;

// Keeps the order of the solution's chips, which some tests check. The chips must still sit in
// their slots, so call this before a match is resolved.
std::vector<int2> CellsOf(const Solution& s) {
    std::vector<int2> cells;
    for (const Chip* chip : s.chips)
        cells.push_back(chip->slot->coord);
    return cells;
}

// One cell can have both a line and a square solution, so the cell alone does not identify one.
// The pointer leads into the given vector and is good until that vector changes; null means there
// is no such solution.
const Solution* SolutionAt(const std::vector<Solution>& all, int2 cell, bool square) {
    for (const Solution& s : all)
        if (s.x == cell.x && s.y == cell.y && s.q == square)
            return &s;
    return nullptr;
}

} // namespace

// ---- detection ---------------------------------------------------------------------------------------

TEST_F(Detection, EveryChipOfALineGivesItsOwnSolutionTheAnalysedChipFirst) {
    Play({"111"});
    const std::vector<Solution> all = session().FindSolutions();
    ASSERT_EQ(all.size(), 3u);
    for (const Solution& s : all) {
        EXPECT_EQ(s.count, 3);
        EXPECT_TRUE(s.h);
        EXPECT_FALSE(s.v);
        EXPECT_FALSE(s.q);
        EXPECT_EQ(s.id, Id({0, 0}));
        EXPECT_EQ(s.potential, 6) << "three plain chips, each 1 + its kind's 1, on a None level";
    }
    // The middle chip is the one with partners on both sides, so it shows the order in which the
    // two directions are gathered.
    const Solution* middle = SolutionAt(all, {1, 0}, false);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(CellsOf(*middle), (std::vector<int2>{{1, 0}, {2, 0}, {0, 0}}))
        << "itself, then right, then left";
}

struct RunCase {
    const char* name;
    std::vector<std::string> cells;
    std::vector<std::string> chips;
    json record;
    std::size_t solutions;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class Runs : public BoardFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Runs, ARunStopsAtAGapAStoneOrAMissingCellButNotAtAWall) {
    const RunCase& c = GetParam();
    json record = c.record;
    // Play takes these cells out of the record and uses them in place of its default of all '.'.
    record["board"]["cells"] = c.cells;
    Play(c.chips, record);
    EXPECT_EQ(session().FindSolutions().size(), c.solutions);
}

// In the first three cases two 1s are cut off from the third, so neither side reaches three. On
// the crossing sides the corner chip has one partner to the right and one above: two short lines
// do not add up to a match, and the 2 spoils the square. Across the wall all four chips are in
// line, and each gives a solution.
INSTANTIATE_TEST_SUITE_P(
    Matching, Runs,
    ::testing::Values(
        RunCase{"empty_cell", {"...."}, {"11-1"}, json::object(), 0},
        RunCase{"stone", {"...."}, {"11S1"}, json::object(), 0},
        RunCase{"missing_cell", {"..-."}, {"11 1"}, json::object(), 0},
        RunCase{"partners_on_crossing_sides", {"..", ".."}, {"12", "11"}, json::object(), 0},
        RunCase{"wall", {"...."}, {"1111"}, {{"walls", json::parse(R"({"vertical": [[2, 0]]})")}}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Detection, SquaresAreTheFourBlocksAroundAChipAndCanBeSwitchedOff) {
    Play({"111", "111", "111"});
    std::vector<Solution> all = session().FindSolutions();
    const Solution* centreSquare = SolutionAt(all, {1, 1}, true);
    const Solution* centreLine = SolutionAt(all, {1, 1}, false);
    ASSERT_TRUE(centreSquare && centreLine);
    // Each of the four blocks holds the centre and three neighbours. Counted once, that is the
    // centre and 8 others, 9 in all. The line solution has the centre and two chips in each
    // direction, 5 in all, and a corner lies in a single block of 4.
    EXPECT_EQ(centreSquare->count, 9) << "all four blocks, each chip once";
    EXPECT_FALSE(centreSquare->h || centreSquare->v);
    EXPECT_EQ(centreLine->count, 5);
    EXPECT_TRUE(centreLine->h && centreLine->v);
    const Solution* cornerSquare = SolutionAt(all, {0, 0}, true);
    ASSERT_NE(cornerSquare, nullptr);
    EXPECT_EQ(cornerSquare->count, 4);
    EXPECT_EQ(all.size(), 18u) << "a line and a square from every cell";

    session().squareCombination = false;
    // Assigning to the vector ends the use of the solution pointers taken from it above, so the
    // checks that follow work on the new list alone.
    all = session().FindSolutions();
    EXPECT_EQ(all.size(), 9u);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Solution& s) { return s.q; }));
}

TEST_F(Detection, TheCornerOfTwoLinesIsOneFiveChipSolution) {
    Play({"122", "133", "111"});
    const std::vector<Solution> all = session().FindSolutions();
    const Solution* corner = SolutionAt(all, {0, 0}, false);
    ASSERT_NE(corner, nullptr);
    // Three across and three up share the corner chip: 3 + 3 - 1 = 5.
    EXPECT_EQ(corner->count, 5);
    EXPECT_TRUE(corner->h && corner->v);
    EXPECT_EQ(CellsOf(*corner), (std::vector<int2>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}))
        << "itself, the horizontal arm, then the vertical one";
    // A chip on an arm looks along the lines through itself, so it sees its own three and not the
    // other arm.
    for (int2 arm : {int2{1, 0}, int2{2, 0}, int2{0, 1}, int2{0, 2}}) {
        const Solution* s = SolutionAt(all, arm, false);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->count, 3);
    }
}

TEST_F(Detection, AUniversalChipMatchesAsTheColourOfItsPartnersAndKeepsItsOwnId) {
    Play({"121", "343"});
    // The bottom row becomes 3, universal, 3. The chip in the middle takes the colour of its
    // neighbours for the solution, and the neighbours count it as one of theirs.
    At({1, 0})->id = Chip::universalColorId;
    const std::vector<Solution> all = session().FindSolutions();
    const Solution* universal = SolutionAt(all, {1, 0}, false);
    ASSERT_NE(universal, nullptr);
    EXPECT_EQ(universal->id, Id({0, 0}));
    EXPECT_EQ(universal->count, 3);
    const Solution* red = SolutionAt(all, {0, 0}, false);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(CellsOf(*red), (std::vector<int2>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Id({1, 0}), Chip::universalColorId);

    // One that matches nothing finds nothing and stays universal.
    At({0, 1})->id = Chip::universalColorId;
    // To its right is a 2 and below it a 3, with no further partner behind either, and the one
    // block it lies in holds both colours. No single colour fits, so the line and the square check
    // both come back empty.
    EXPECT_FALSE(session().MatchAnaliz(GameWorld::SlotAt({0, 1})));
    EXPECT_FALSE(session().MatchSquareAnaliz(GameWorld::SlotAt({0, 1})));
    EXPECT_EQ(Id({0, 1}), Chip::universalColorId);
}

TEST_F(Detection, AStillBoardIsNotScannedUntilSomethingMoves) {
    // A ready-made line beside a possible move (a board without moves would be shuffled).
    Play({"3433", "1112"});
    // Long enough for a scan to have happened if standing still could start one.
    w.RunSeconds(4);
    EXPECT_EQ(session().matchCount, 0) << "nothing moved, so the ready-made line waits";
    EXPECT_EQ(session().score, 0);
    ASSERT_NE(At({0, 0}), nullptr);

    // A swap that makes nothing still moves two chips, and the scan after it finds the line.
    w.Drag({0, 0}, Side::Top);
    // The exchange leaves 1433 over 3112, which matches nothing, so the two chips go back and the
    // scan meets 1112 again: three chips, 9 points.
    EXPECT_EQ(FirstAward(), 9);
    EXPECT_EQ(session().matchCount, 1);
}

// ---- resolution --------------------------------------------------------------------------------------

struct LineCase {
    std::vector<std::string> chips; // the chip dragged down completes the bottom row
    int2 dragged;
    int points;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << "line of " << c.chips[0].size(); }
};

class LineScore : public BoardFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineScore, ADragThatMakesALineCostsAMoveAndTheNextScanScoresIt) {
    const LineCase& c = GetParam();
    Play(c.chips, {{"limit", 10}});
    const int n = static_cast<int>(c.chips[0].size());
    // The chips are collected before the drag, while their places are known. In the dragged column
    // that is the one from the upper row, as it will land in the line.
    std::vector<Chip*> line;
    for (int x = 0; x < n; ++x)
        line.push_back(x == c.dragged.x ? At(c.dragged) : At({x, 0}));

    w.Drag(c.dragged, Side::Bottom);
    ASSERT_TRUE(w.RunUntil([this] { return !session().swaping; }));
    EXPECT_EQ(session().movesCount, 9);
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(w.audioLog().Count("SwapSuccess"), 1);
    EXPECT_EQ(session().score, 0) << "the swap itself resolves nothing";
    // Read after the swap is over, so that the difference below covers the resolution alone.
    const int events = session().eventCount;

    EXPECT_EQ(FirstAward(), c.points);
    EXPECT_EQ(session().eventCount, events + 1) << "one of the overlapping solutions is resolved";
    // Checked as soon as the score moves, while the chips are still on their way out and the
    // pointers can be followed.
    for (Chip* chip : line)
        EXPECT_TRUE(chip->destroying);
    Settle();
    EXPECT_EQ(session().score, c.points) << "the row above falls in without making anything";
    EXPECT_EQ(session().movesCount, 9);
}

// The value of a chip grows with the length of the line: 3 chips of 3 points make 9, 4 of 5 make
// 20 and 5 of 8 make 40.
INSTANTIATE_TEST_SUITE_P(Matching, LineScore,
                         ::testing::Values(LineCase{{"313", "121"}, {1, 1}, 9},
                                           LineCase{{"3313", "1121"}, {2, 1}, 20},
                                           LineCase{{"33133", "11211"}, {2, 1}, 40}));

TEST_F(Resolution, TheCornerOfTwoLinesResolvesAsOneFiveChipMatch) {
    // Dragging the bottom-left chip up completes a column and a row that meet at (0, 1).
    Play({"123", "132", "211", "132"});
    // The 1 changes places with the 2 above it. The left column then has 1s from y = 1 to y = 3,
    // and the row at y = 1 reads 111. Shorter solutions overlap there, and the one with five chips
    // has to win.
    w.Drag({0, 0}, Side::Top);
    ASSERT_TRUE(w.RunUntil([this] { return !session().swaping; }));
    const int events = session().eventCount;
    EXPECT_EQ(FirstAward(), 40) << "5 chips of 8 points, not a 3-chip line and its leftovers";
    EXPECT_EQ(session().eventCount, events + 1);
}

TEST_F(Resolution, AWallBetweenTwoCellsDoesNotInterruptALine) {
    Play({"1121"}, {{"walls", json::parse(R"({"vertical": [[2, 0]]})")}});
    // Makes sure that the wall really cuts the link between the two slots. Otherwise the points
    // below would not show that matching looks past it.
    ASSERT_EQ(GameWorld::SlotAt({1, 0})->operator[](Side::Right), nullptr);
    w.Drag({3, 0}, Side::Left);
    EXPECT_EQ(FirstAward(), 9);
}

TEST_F(Resolution, ASecondDragDuringASwapIsRefused) {
    Play({"11213343"}, {{"limit", 10}});
    Chip* left = At({6, 0});
    Chip* right = At({7, 0});
    // Either drag would make a line by itself: the 1 at x = 3 completes 111 on the left, the 3 at
    // x = 7 completes 333 on the right. The second comes while the first swap is still running, so
    // it must neither move its chips nor cost a move.
    w.Drag({3, 0}, Side::Left);
    w.Drag({7, 0}, Side::Left);
    Settle();
    EXPECT_EQ(session().movesCount, 9);
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(At({6, 0}), left);
    EXPECT_EQ(At({7, 0}), right);
    EXPECT_EQ(session().score, 9);

    // Once the first swap is over the same drag goes through.
    w.Drag({7, 0}, Side::Left);
    Settle();
    EXPECT_EQ(session().movesCount, 8);
    EXPECT_EQ(session().score, 18);
}

TEST_F(Resolution, CascadesAreMatchedAgainUntilTheBoardIsStill) {
    // The swap's line lets chips fall into a second line, and that one into a third.
    Play({"41122", "22323", "43312", "31133"});
    // The swap puts 333 at the right end of the bottom row. What falls in makes it 31112, and once
    // the 1s are gone it reads 33322. After that third line nothing matches any more. Three lines
    // of three give 3 x 9 = 27 points.
    w.Drag({2, 0}, Side::Top);
    Settle();
    EXPECT_EQ(session().matchCount, 3);
    EXPECT_EQ(session().score, 27);
    EXPECT_EQ(session().movesCount, 29) << "the cascades come free with the swap";
}

TEST_F(Resolution, GeneratorsRefillWhatAMatchEmptied) {
    Play({"---", "313", "121"}, {{"board", {{"cells", {"GGG", "...", "..."}}}}});
    w.Drag({1, 1}, Side::Bottom);
    Settle();
    // The refilled chips are not fixed by the test and may match again, so there is a lower limit
    // here and no exact count.
    EXPECT_GE(session().matchCount, 1);
    for (const auto& [coord, slot] : Slot::all)
        EXPECT_NE(slot->chip(), nullptr) << coord.ToString();
    EXPECT_TRUE(session().FindSolutions().empty()) << "a still board holds no ready-made match";
}

struct ShapeCase {
    const char* shape;
    std::vector<std::string> chips;
    int2 dragged;
    Side side;
    int2 powerup; // where the dragged chip lands
    const char* kind;
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.shape; }
};

class ShapePowerups : public BoardFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePowerups, TheShippedTableLeavesAPowerUpOnTheLastMovedPlainChip) {
    const ShapeCase& c = GetParam();
    InstallStandIns();
    Play(c.chips);
    // The pointer and the colour are taken before the drag, because afterwards another chip stands
    // in the target cell.
    Chip* moved = At(c.dragged);
    const int colour = moved->id;
    w.Drag(c.dragged, c.side);
    // Stops with the first points, when the power-up has been placed and the matched chip still
    // exists in its destroying state.
    ASSERT_TRUE(w.RunUntil([this] { return session().score > 0; }, 600));
    const Chip* made = At(c.powerup);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, moved) << "the matched chip made room for the power-up";
    EXPECT_EQ(made->chipType, c.kind);
    EXPECT_EQ(made->id, colour) << "in the colour of the match";
    EXPECT_TRUE(moved->destroying);
}

// In the square case the 1 at (2, 0) moves left and turns 131 under 113 into 113 under 113, a
// block of four 1s. The corner case is the column and row that meet at (0, 1). All the power-ups
// appear in the cell the dragged chip moved to.
INSTANTIATE_TEST_SUITE_P(
    Matching, ShapePowerups,
    ::testing::Values(
        ShapeCase{"line of four", {"3313", "1121"}, {2, 1}, Side::Bottom, {2, 0}, "CrossBomb"},
        ShapeCase{"line of five", {"33133", "11211"}, {2, 1}, Side::Bottom, {2, 0}, "ColorBomb"},
        ShapeCase{"corner", {"123", "132", "211", "132"}, {0, 0}, Side::Top, {0, 1}, "SimpleBomb"},
        ShapeCase{"square", {"113", "131"}, {2, 0}, Side::Left, {1, 0}, "Ladybird"}),
    [](const auto& info) {
        // The test framework allows letters, digits and underscores in a case name, so the spaces
        // of the shape have to go.
        std::string name = info.param.shape;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(Resolution, AUniversalChipLeavesAPowerUpInTheColourItMatched) {
    InstallStandIns();
    Play({"3313", "1121"});
    Chip* universal = At({2, 1});
    universal->id = Chip::universalColorId;
    // Taken from a partner in the bottom row, since the universal chip has no colour of its own to
    // compare with.
    const int colour = Id({0, 0});
    w.Drag({2, 1}, Side::Bottom);
    EXPECT_EQ(FirstAward(), 20);
    const Chip* made = At({2, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->chipType, "CrossBomb");
    EXPECT_EQ(made->id, colour);
}

TEST_F(Resolution, ARowNamingAnUnknownKindStillDestroysAndScoresTheMatch) {
    InstallStandIns();
    // Every row names a kind the catalogue does not know: the match is still destroyed and scored.
    for (Combinations& row : session().combinations)
        row.chip = "NoSuchKind";
    Play({"3313", "1121"});
    Chip* moved = At({2, 1});
    w.Drag({2, 1}, Side::Bottom);
    EXPECT_EQ(FirstAward(), 20);
    EXPECT_TRUE(moved->destroying);
    w.RunFrames(1);
    // By now the cell may be empty or hold a chip that fell in, so the test asks no more than that
    // no CrossBomb was made there.
    EXPECT_NE(At({2, 0}) ? At({2, 0})->chipType : "", "CrossBomb");
}
