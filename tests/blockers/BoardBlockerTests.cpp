// Blockers, jelly and jam on a built board, hit the way matches, bombs and destroyed chips hit them.
#include "blockers/Block.h"
#include "blockers/Branch.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/SpriteRenderer.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace Zelk::Testing {
namespace {

using nlohmann::json;

// The session's own routines stay off: nothing matches or shuffles behind the test's back.
const GameWorldOptions quiet{.sessionRoutines = false};

LevelProfile Board3x3(json layers, const char* target = "None") {
    return GameWorld::Level({"...", "...", "..."}, {{"target", target}, {"board", std::move(layers)}});
}

void NextEvent() {
    SessionAssistant::main->EventCounter();
}

TEST(BoardBlockers, ALevelThreeBlockBesideTwoChipsOfOneMatchLosesOneLevel) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(Board3x3({{"blocks", {"...", ".3.", "..."}}})));
    FieldAssistant* board = FieldAssistant::main;
    auto* block = dynamic_cast<Block*>(GameWorld::SlotAt({1, 1})->block.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->level, 3);

    // An L of matched chips touches the block from below and from the left.
    NextEvent();
    board->BlockCrush({1, 0}, true);
    board->BlockCrush({0, 1}, true);
    EXPECT_EQ(block->level, 2);
    board->BlockCrush({1, 1}, false, true); // a cross bomb's ray in the same event
    EXPECT_EQ(block->level, 1);

    const int score = SessionAssistant::main->score;
    NextEvent(); // the next match
    board->BlockCrush({2, 1}, true);
    EXPECT_EQ(block->level, 0);
    EXPECT_EQ(GameWorld::SlotAt({1, 1})->block.get(), nullptr);
    EXPECT_EQ(SessionAssistant::main->score, score + SessionAssistant::scoreC);
    const Engine::Ref<Block> gone = block;
    EXPECT_TRUE(w.RunUntil([&] { return !gone; }, 120));
}

TEST(BoardBlockers, ABranchHoldsItsChipIgnoresNeighboursAndBreaksWhenItsChipIsHit) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(Board3x3({{"blocks", {"...", ".B.", "..."}}})));
    Slot* cell = GameWorld::SlotAt({1, 1});
    const Engine::Ref<Chip> caged = cell->chip();
    ASSERT_TRUE(caged) << "a branch keeps its cell's starting chip";
    ASSERT_NE(dynamic_cast<Branch*>(cell->block.get()), nullptr);

    // The cell under the branch empties; the caged chip stays where it is.
    GameWorld::ChipAt({1, 0})->DestroyChip();
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(cell->chip(), caged.get());

    NextEvent();
    FieldAssistant::main->BlockCrush({0, 1}, true); // a match beside it
    FieldAssistant::main->BlockCrush({1, 2}, true);
    EXPECT_NE(cell->block.get(), nullptr);

    const int score = SessionAssistant::main->score;
    caged->DestroyChip();
    EXPECT_EQ(cell->block.get(), nullptr);
    EXPECT_EQ(SessionAssistant::main->score, score + SessionAssistant::scoreC);
    ASSERT_TRUE(w.RunUntilStill());
    ASSERT_TRUE(caged) << "the hit broke the branch, not the chip";
    EXPECT_FALSE(caged->destroying);
    EXPECT_TRUE(cell->slotGravity->enabled());
}

// A line of four through a branch's cell, the branch's chip the one that moved last: the match breaks the
// branch and keeps its chip, so the line bomb goes on another chip of the line, and no chip is left
// without its cell.
TEST(BoardBlockers, APowerUpIsNotMadeOverTheChipABranchKept) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level(
        {"....", "....", "...."},
        {{"target", "None"},
         {"board", {{"chips", {"1213", "3121", "2312"}}, {"blocks", {"....", ".B..", "...."}}}}})));
    Slot* cell = GameWorld::SlotAt({1, 1});
    const Engine::Ref<Chip> caged = cell->chip();
    ASSERT_TRUE(caged);
    ASSERT_NE(dynamic_cast<Branch*>(cell->block.get()), nullptr);
    // The middle row becomes one colour, and the caged chip the last to have moved.
    for (int x = 0; x < 4; ++x)
        GameWorld::ChipAt({x, 1})->id = caged->id;
    caged->movementID = SessionAssistant::main->GetMovementID();
    std::vector<Solution> solutions = SessionAssistant::main->FindSolutions();
    ASSERT_FALSE(solutions.empty());
    SessionAssistant::main->MatchSolutions(solutions);

    EXPECT_EQ(cell->chip(), caged.get()) << "the branch's chip keeps its cell";
    EXPECT_EQ(cell->block.get(), nullptr) << "the match broke the branch";
    int bombs = 0;
    for (int x = 0; x < 4; ++x)
        if (const Chip* c = GameWorld::SlotAt({x, 1})->chip(); c && c->chipType != "SimpleChip")
            ++bombs;
    EXPECT_EQ(bombs, 1) << "the line bomb stands on one of the other cells";
    ASSERT_TRUE(w.RunUntilStill()); // and the board's checks find every chip in its cell
    EXPECT_TRUE(caged);
}

TEST(BoardBlockers, JellyLosesALayerForEveryHitOfOneEvent) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(Board3x3({{"jelly", {"...", "...", "231"}}}, "Jelly")));
    FieldAssistant* board = FieldAssistant::main;
    Jelly* two = GameWorld::SlotAt({0, 0})->jelly.get();
    Jelly* three = GameWorld::SlotAt({1, 0})->jelly.get();
    Jelly* one = GameWorld::SlotAt({2, 0})->jelly.get();
    ASSERT_TRUE(two && three && one);
    EXPECT_EQ(two->sr->sprite, "Jelly2");
    EXPECT_EQ(one->sr->sprite, "Jelly1");
    EXPECT_EQ(three->level, 3);
    EXPECT_EQ(SessionAssistant::main->jellyCountTotal, 3);

    NextEvent();
    for (int2 c : {int2{0, 0}, int2{0, 0}, int2{1, 0}, int2{1, 0}})
        board->JellyCrush(c);  // a match and a bomb on the same cells
    board->JellyCrush({2, 2}); // no jelly there
    EXPECT_EQ(three->level, 1);
    EXPECT_EQ(three->sr->sprite, "Jelly1");
    EXPECT_TRUE(two->destroying);
    EXPECT_TRUE(w.RunUntil([] { return !GameWorld::SlotAt({0, 0})->jelly; }, 120));
    EXPECT_EQ(w.world.FindObjectsOfType<Jelly>().size(), 2u);
}

TEST(BoardBlockers, JamFromTheLevelSpreadsThroughDestroyedChips) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(Board3x3({{"jam", {"...", "...", "A.."}}}, "Jam")));
    Slot* coated = GameWorld::SlotAt({0, 0});
    Jam* jam = coated->jam.get();
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(jam->gameObject().name, "Jam_0x0");
    EXPECT_EQ(jam->GetComponent<Engine::SpriteRenderer>()->sprite, "JamA");
    EXPECT_EQ(GameWorld::SlotAt({1, 0})->jam.get(), nullptr);

    Jam::JamIt(coated, "Jam A");
    EXPECT_EQ(coated->jam.get(), jam) << "the same type makes no new object";

    // A chip that dies on jam keeps it there; a chip that carries jam coats the cell it dies on.
    GameWorld::ChipAt({0, 0})->DestroyChip();
    Chip* carrier = GameWorld::ChipAt({2, 1});
    carrier->jamType = "Jam A";
    carrier->DestroyChip();
    EXPECT_EQ(coated->jam.get(), jam);
    EXPECT_EQ(Jam::GetType(GameWorld::SlotAt({2, 1})), "Jam A");
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(Jam::GetType(GameWorld::SlotAt({2, 1})), "Jam A") << "jam stays when the chip is gone";
    EXPECT_EQ(w.world.FindObjectsOfType<Jam>().size(), 2u);
}

} // namespace
} // namespace Zelk::Testing
