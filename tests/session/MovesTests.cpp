// Move search, hints and the shuffle of a board without moves, on the real game.
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "engine/AudioLog.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "session/BoardFixture.h"
#include "session/Mix.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace Zelk;
using nlohmann::json;
using Testing::BoardFixture;
using Testing::GameWorld;

namespace {

using Moves = BoardFixture;
using Hints = BoardFixture;
using Shuffles = BoardFixture;

std::vector<const Chip*> Flashing() {
    std::vector<const Chip*> out;
    for (const auto& [coord, slot] : Slot::all)
        if (const Chip* chip = slot->chip(); chip && chip->IsPlaying("Flashing"))
            out.push_back(chip);
    return out;
}

double Now() {
    return Engine::Time::time();
}

} // namespace

TEST_F(Moves, RowsComeBeforeColumnsAndEachMoveIsRatedByWhatItMakes) {
    Play({"3313", "1121"});
    const std::vector<Move> moves = session().FindMoves();
    ASSERT_EQ(moves.size(), 3u);
    // (2, 0) ↔ (3, 0) and (2, 1) ↔ (3, 1) each make a line of three (two chips of worth 2 … three);
    // (2, 0) ↔ (2, 1) a line of four.
    EXPECT_EQ(moves[0].from, int2(2, 0));
    EXPECT_EQ(moves[0].to, int2(3, 0));
    EXPECT_EQ(moves[0].potencial, 6);
    EXPECT_EQ(moves[1].from, int2(2, 1));
    EXPECT_EQ(moves[1].to, int2(3, 1));
    EXPECT_EQ(moves[2].from, int2(2, 0));
    EXPECT_EQ(moves[2].to, int2(2, 1));
    EXPECT_EQ(moves[2].potencial, 8);
    ASSERT_TRUE(moves[2].solution);
    EXPECT_EQ(moves[2].solution->count, 4);
    EXPECT_EQ(moves[2].solution->chips[0], At({2, 1})) << "the chip that would be moved into the line";
}

TEST_F(Moves, LookingForMovesLeavesTheBoardExactlyAsItWas) {
    Play({"3313", "1121"});
    std::map<const Chip*, std::pair<int2, Engine::Vector3>> before;
    std::map<const Slot*, std::vector<Engine::Transform*>> children;
    for (const auto& [coord, slot] : Slot::all) {
        before[slot->chip()] = {coord, slot->chip()->transform().localPosition};
        children[slot.get()] = slot->transform().children();
    }
    const int stamp = session().lastMovementId;
    for (int i = 0; i < 10; ++i)
        session().FindMoves();
    for (const auto& [coord, slot] : Slot::all) {
        const Chip* chip = slot->chip();
        ASSERT_TRUE(before.contains(chip));
        EXPECT_EQ(before[chip].first, coord);
        const Engine::Vector3 local = chip->transform().localPosition;
        EXPECT_TRUE(local.x == before[chip].second.x && local.y == before[chip].second.y)
            << "exactly where it was, not a rounding away";
        EXPECT_EQ(slot->transform().children(), children[slot.get()]);
    }
    w.RunSeconds(2);
    EXPECT_EQ(session().lastMovementId, stamp) << "nothing took a movement stamp";
    EXPECT_EQ(session().matchCount, 0);
}

TEST_F(Moves, APowerUpMixIsAMoveOfItsOwnButTwoChipsOfOneColourAreNone) {
    InstallStandIns();
    session().mixes = {Mix{{"CrossBomb", "SimpleBomb"}, "CrossSimpleMix"}};
    // Bomb and cross bomb in different colours, then in the same colour.
    Play({"BX34BX"}, {{"board", {{"colors", {"12..55"}}}}});
    const std::vector<Move> moves = session().FindMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, int2(0, 0));
    EXPECT_EQ(moves[0].potencial, 100);
    EXPECT_FALSE(moves[0].solution);

    // Picked as the hint, it shows nothing: there is no match to flash.
    session().ShowHint();
    EXPECT_TRUE(Flashing().empty());
}

TEST_F(Hints, AHintFlashesAboutFiveSecondsAfterTheLastEventAndOnlyOncePerEvent) {
    Play({"313", "121"});
    const double start = Now();
    ASSERT_TRUE(w.RunUntil([] { return !Flashing().empty(); }, 900));
    EXPECT_NEAR(Now() - start, 6, 0.5) << "a second's grace, then five idle seconds";
    // The chips that would make the line, the one that would be moved into it included.
    std::vector<const Chip*> flashing = Flashing();
    std::vector<const Chip*> expected{At({1, 1}), At({0, 0}), At({2, 0})};
    std::sort(flashing.begin(), flashing.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(flashing, expected);

    // Nothing happens: the hint keeps flashing, and no second hint starts.
    const std::size_t routines = w.world.routineCount();
    w.RunSeconds(15);
    EXPECT_EQ(w.world.routineCount(), routines);
    EXPECT_EQ(Flashing().size(), 3u);

    // A swap is an event: the flashing stops, and the next hint comes five idle seconds later.
    w.Drag({0, 1}, Side::Right);
    const double swapped = Now();
    ASSERT_TRUE(w.RunUntil([] { return Flashing().empty(); }, 120));
    ASSERT_TRUE(w.RunUntil([] { return !Flashing().empty(); }, 900));
    EXPECT_NEAR(Now() - swapped, 5.5, 0.6);
}

TEST_F(Shuffles, ABoardWithoutMovesIsShuffledIntoOneWithAMoveAndNoMatch) {
    // No swap makes a line or a square. A sugar drop and a chip under a branch sit in the bottom row.
    Play({"1212", "3231", "1133", "D121"},
         {{"colorCount", 3}, {"board", {{"blocks", {"....", "....", "....", "...B"}}}}});
    Chip* sugar = At({0, 0});
    Chip* held = At({3, 0});
    ASSERT_EQ(sugar->chipType, "Sugar");
    Engine::GameObject* board = Slot::folder.get();

    float smallest = 1;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            smallest = std::min(smallest, board->transform().localScale.x);
            return w.audioLog().Count("Shuffle") == 1;
        },
        300));
    EXPECT_NEAR(smallest, 0.6f, 0.01f) << "the board shrinks while it is shuffled";
    Settle();
    EXPECT_EQ(w.audioLog().Count("Shuffle"), 1);
    EXPECT_FALSE(session().FindMoves().empty());
    EXPECT_TRUE(session().FindSolutions().empty());
    EXPECT_EQ(At({0, 0}), sugar);
    EXPECT_EQ(At({3, 0}), held);
    for (const auto& [coord, slot] : Slot::all)
        EXPECT_TRUE(slot->chip() && slot->chip()->IsAtHome()) << coord.ToString();
    EXPECT_EQ(board->transform().localScale, Engine::Vector3::one());
    EXPECT_EQ(board->transform().localRotation, 0);
    EXPECT_TRUE(session().isPlaying);
    EXPECT_EQ(session().score, 0) << "the shuffle leaves nothing to match";
}

TEST_F(Shuffles, ABoardWithAMoveAndAReadyMatchIsLeftAlone) {
    Play({"3433", "1112"});
    w.RunSeconds(5);
    EXPECT_EQ(w.audioLog().Count("Shuffle"), 0);
    EXPECT_EQ(session().FindSolutions().size(), 3u);
}

TEST_F(Shuffles, TheShakeBoosterShufflesABoardThatHasMoves) {
    Play({"1212", "3231", "3133", "1121"}, {{"colorCount", 3}});
    ASSERT_FALSE(session().FindMoves().empty());
    const int events = session().eventCount;
    session().StartCoroutine(session().Shuffle(true));
    EXPECT_FALSE(session().isPlaying);
    Settle();
    EXPECT_EQ(w.audioLog().Count("Shuffle"), 1);
    EXPECT_GE(session().eventCount, events + 1);
    EXPECT_TRUE(session().FindSolutions().empty());
    EXPECT_TRUE(session().isPlaying);
}

TEST_F(Shuffles, ABoardThatCannotBeMadePlayableLosesTheLevel) {
    // One colour: every arrangement is a ready match and none is a move.
    Play({"111"});
    ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "YouLose"; }, 600));
    EXPECT_EQ(w.audioLog().Count("Shuffle"), 0) << "it never grew back";
    ASSERT_TRUE(Slot::folder);
    EXPECT_NEAR(Slot::folder->transform().localScale.x, 0.6f, 0.01f);
    EXPECT_FALSE(session().isPlaying);
    EXPECT_EQ(w.audioLog().Count("YouLose"), 1);
}

TEST_F(Shuffles, LosingToAShuffleStopsTheClockAndEveryOtherRoutineOfTheSession) {
    Play({"111"}, {{"limitation", "Time"}, {"limit", 12}});
    ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "YouLose"; }, 600));
    const float left = session().timeLeft;
    const int warnings = w.audioLog().Count("TimeWarrning");
    w.RunSeconds(20);
    EXPECT_EQ(session().timeLeft, left) << "the clock stops with the loss";
    EXPECT_EQ(w.audioLog().Count("TimeWarrning"), warnings);
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "YouLose") << "no offer of extra time over the loss";
}

TEST_F(Shuffles, AChipTakenWhileTheShuffleWaitsIsNeitherMovedNorLeftAsAHole) {
    // Two colours: nearly every arrangement holds a match, so the shuffle breaks matches over several
    // frames. Whatever a match held when the shuffle looked may be gone by its next frame (the shaker
    // booster shuffles while power-ups go off); the shuffle must look again.
    Play({"12121", "21212", "12121", "21212", "12121"}, {{"colorCount", 2}});
    session().StartCoroutine(session().Shuffle(true));
    int taken = 0;
    for (int frame = 0; frame < 400 && !session().isPlaying; ++frame) {
        // Cells by number, so the lists sort.
        std::vector<int> holes;
        for (const auto& [coord, slot] : Slot::all)
            if (!slot->chip())
                holes.push_back(coord.y * 100 + coord.x);
        for (const Solution& solution : session().FindSolutions())
            for (Chip* chip : solution.chips)
                if (!chip->IsDestroyed()) {
                    holes.push_back(chip->slot->coord.y * 100 + chip->slot->coord.x);
                    Engine::Destroy(&chip->gameObject());
                    ++taken;
                }
        std::sort(holes.begin(), holes.end());
        w.RunFrames(1);
        std::vector<int> after;
        for (const auto& [coord, slot] : Slot::all)
            if (!slot->chip())
                after.push_back(coord.y * 100 + coord.x);
        std::sort(after.begin(), after.end());
        ASSERT_EQ(after, holes) << "frame " << frame << ": the shuffle moved a chip that was gone";
    }
    EXPECT_GT(taken, 0) << "the case needs a shuffle that waits with matches left";
}

namespace {

using Found = std::vector<std::tuple<int2, int2, int, int>>;

std::optional<Solution> Better(std::optional<Solution> line, std::optional<Solution> square) {
    return square && (!line || square->potential > line->potential) ? square : line;
}

// The plain definition of the move search: exchange the two chips for real, take each cell's better match,
// exchange back; a mix of two power-ups adds 100.
Found EverySwap(SessionAssistant& session) {
    Found expected;
    for (Side side : {Side::Right, Side::Top})
        for (const auto& [coord, slot] : Slot::all) {
            Slot* near = (*slot)[side];
            if (!near || slot->block || near->block || !slot->chip() || !near->chip() ||
                slot->chip()->id == near->chip()->id)
                continue;
            const bool mix = Mix::ContainsThisMix(slot->chip()->chipType, near->chip()->chipType);
            Move m{coord, near->coord, std::nullopt, 0};
            session.AnalizSwap(m);
            auto a = Better(session.MatchAnaliz(slot.get()), session.MatchSquareAnaliz(slot.get()));
            auto b = Better(session.MatchAnaliz(near), session.MatchSquareAnaliz(near));
            session.AnalizSwap(m);
            const int rating = (a ? a->potential : 0) + (b ? b->potential : 0) + (mix ? 100 : 0);
            const auto& best = a && (!b || a->potential > b->potential) ? a : b;
            if (rating > 0)
                expected.emplace_back(coord, near->coord, rating, best ? best->count : 0);
        }
    return expected;
}

Found Search(SessionAssistant& session) {
    Found found;
    for (const Move& m : session.FindMoves())
        found.emplace_back(m.from, m.to, m.potencial, m.solution ? m.solution->count : 0);
    return found;
}

} // namespace

TEST_F(Moves, TheSearchFindsWhatTryingEverySwapFinds) {
    // Random boards, searched with squares on and off, against the plain definition: universal chips,
    // power-ups that mix, blocks (which take chips out of swaps and add to the worth of the chips beside
    // them) with jelly under its target, and a board whose chips are still falling (where whether a chip
    // may match depends on where it stands).
    struct Case {
        const char* name;
        int colours;
        bool powerups;
        bool falling;
        json extra = json::object(); // the level's target and board layers besides the cells
        std::size_t size = 8;        // the board's width and height
    };
    const std::vector<std::string> none(8, "........");
    std::vector<std::string> blocks = none, jelly = none;
    blocks[2] = "..B....B";
    blocks[5] = "B...B...";
    jelly[3] = "11111111";
    jelly[6] = "..1111..";
    const Case cases[] = {
        {"universal chips", 4, false, false},
        {"power-ups and universal chips", 3, true, false},
        {"chips still falling", 4, false, true},
        {"blocks and jelly", 4, false, false, {{"target", "Jelly"}, {"blocks", blocks}, {"jelly", jelly}}},
        // Cells out to the last row and column a board may have, where the grid's bits meet its margins.
        {"the largest board", 4, true, false, json::object(), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> cells(c.size, std::string(c.size, '.'));
        cells[0] = std::string(c.size, 'G');
        std::vector<std::string> chips(c.size, std::string(c.size, '.'));
        chips[0] = std::string(c.size, '-');
        json record = {{"colorCount", c.colours}, {"board", {{"cells", cells}}}};
        for (const auto& [key, value] : c.extra.items())
            (key == "target" ? record[key] : record["board"][key]) = value;
        Play(chips, record);
        if (c.powerups) {
            for (const char* kind :
                 {"CrossBomb", "CrossBomb", "SimpleBomb", "ColorBomb", "Ladybird", "Ladybird"})
                FieldAssistant::main->AddPowerup(kind);
            Settle();
        }
        int n = 0;
        for (const auto& [coord, slot] : Slot::all)
            if (Chip* chip = slot->chip(); chip && chip->chipType == "SimpleChip" && ++n % 9 == 0)
                chip->id = Chip::universalColorId;
        if (c.falling) {
            // One column on the move; the far side of the board stays matchable.
            for (const auto& [coord, slot] : Slot::all)
                if (slot->x() == 0 && slot->y() < 2 && slot->chip())
                    slot->chip()->DestroyChip();
            w.RunFrames(8);
            ASSERT_FALSE(Chip::busyList.empty()) << "the case needs chips on the move";
        }
        for (const bool squares : {true, false}) {
            SCOPED_TRACE(squares ? "squares" : "no squares");
            session().squareCombination = squares;
            const Found expected = EverySwap(session());
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(Search(session()), expected);
        }
        session().squareCombination = true;
    }
}

TEST_F(Moves, TheScanFindsWhatAnalysingEveryCellFinds) {
    // Boards of two colours hold many ready matches; some chips are made universal and some unmatchable
    // (destroying), and the scan must list exactly the matches of every cell's analyses, in order. A small
    // board and the largest, whose last row and column stand where the grid's bits meet its margins; last,
    // the same board with a column falling (where whether a chip may match depends on where it stands).
    const auto compare = [this](const std::string& what) {
        for (const bool squares : {true, false}) {
            session().squareCombination = squares;
            std::vector<std::tuple<int, int, int, int, bool>> expected, found;
            for (const auto& [coord, slot] : Slot::all)
                for (const auto& s :
                     {session().MatchAnaliz(slot.get()), session().MatchSquareAnaliz(slot.get())})
                    if (s)
                        expected.emplace_back(s->x, s->y, s->count, s->potential, s->q);
            for (const Solution& s : session().FindSolutions())
                found.emplace_back(s.x, s.y, s.count, s.potential, s.q);
            EXPECT_EQ(found, expected) << what << (squares ? ", squares" : ", no squares");
            EXPECT_FALSE(expected.empty()) << what;
        }
        session().squareCombination = true;
    };
    for (const std::size_t size : {7u, 12u}) {
        SCOPED_TRACE(size);
        std::vector<std::string> cells(size, std::string(size, '.'));
        cells[0] = std::string(size, 'G');
        std::vector<std::string> chips(size, std::string(size, '.'));
        chips[0] = std::string(size, '-');
        Play(chips, {{"colorCount", 3}, {"board", {{"cells", cells}}}});
        std::uint32_t draw = 7;
        auto next = [&draw] { return (draw = draw * 1103515245u + 12345u) >> 16; };
        for (int round = 0; round < 20; ++round) {
            for (const auto& [coord, slot] : Slot::all)
                if (Chip* chip = slot->chip(); chip && chip->chipType == "SimpleChip") {
                    const std::uint32_t r = next() % 16;
                    chip->id = r == 0 ? Chip::universalColorId : static_cast<std::int32_t>(r % 2);
                    chip->destroying = r == 1;
                }
            compare("round " + std::to_string(round));
        }
        for (const auto& [coord, slot] : Slot::all)
            if (Chip* chip = slot->chip())
                chip->destroying = false;
        // Fewer frames than the scan waits after a movement: the board is as the last round left it, but
        // for the column on its way down.
        for (const auto& [coord, slot] : Slot::all)
            if (slot->x() == 0 && slot->y() < 2 && slot->chip())
                slot->chip()->DestroyChip();
        w.RunFrames(8);
        ASSERT_FALSE(Chip::busyList.empty()) << "the case needs chips on the move";
        compare("falling");
    }
}
