// Simple bombs, cross bombs and line bombs on real boards: the framework's birth rule, their blasts and
// mixes.
#include "blockers/IBlock.h"
#include "board/FieldAssistant.h"
#include "powerups/CrossBomb.h"
#include "powerups/PowerupWorld.h"

#include <gmock/gmock.h>

namespace Zelk::Testing {
namespace {

TEST(Birth, APowerUpMadeByAMatchSurvivesItsOwnEventAndGoesOffTheNext) {
    PowerupWorld p(false);
    p.Play({"3313", "1121"});
    // Rows are written top first and y counts from the bottom. Dragging (2, 1) down swaps its 1
    // with the 2 below, the bottom row becomes 1111, and that match of four leaves the cross bomb
    // at (2, 0).
    p.w.Drag({2, 1}, Side::Bottom);
    ASSERT_TRUE(p.w.RunUntil([&] { return p.session().score > 0; }, 600));
    const Engine::Ref<Chip> made = p.At({2, 0});
    ASSERT_TRUE(made);
    ASSERT_EQ(made->chipType, "CrossBomb");

    // Caught by a blast of the same event: the request is dropped and the bomb stays where it is.
    made->DestroyChip();
    // Two frames give a request that was wrongly accepted time to show. The Ref turns empty once
    // its chip is gone, so it is tested before it is used.
    p.w.RunFrames(2);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->destroying);
    EXPECT_EQ(p.At({2, 0}), made.get());

    // Moving the event counter on is the only thing that changes between the two requests, so it
    // alone decides that the second DestroyChip is accepted.
    p.session().EventCounter();
    made->DestroyChip();
    EXPECT_TRUE(made->destroying);
    p.w.RunSeconds(1.5);
    EXPECT_FALSE(made) << "one event later it went off and left the board";
}

TEST(SimpleBombs, InACornerOnlyTheThreeNeighboursAndTheOwnCellsJellyAreHit) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(4, 4);
    PowerupWorld::Put(rows, {0, 0}, 'B');
    p.Play(rows, {}, true);
    // A record of the chips before the blast. Taken compares against it afterwards, so it has to
    // be made before SetOff.
    const auto before = PowerupWorld::Chips();
    p.SetOff({0, 0});
    ASSERT_TRUE(p.w.RunUntilStill()) << "every chip comes to rest and nothing stays busy";
    // The blast is the three by three square round the bomb. At (0, 0) the cells with x or y of -1
    // are off the board, which leaves four.
    const Cells hit{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(PowerupWorld::Taken(before), hit);
    EXPECT_EQ(PowerupWorld::WithoutJelly(), hit);
}

TEST(SimpleBombs, TwoSwappedTogetherHitExactlyTheDiamondOf25Cells) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(9, 9);
    PowerupWorld::Put(rows, {4, 4}, 'B');
    PowerupWorld::Put(rows, {4, 5}, 'B');
    p.Play(rows, {}, true);
    const Engine::Ref<Chip> primary = p.At({4, 4});
    const auto before = PowerupWorld::Chips();

    // The bomb at (4, 5) is dragged down onto the one at (4, 4), which makes (4, 4) the centre of
    // the mixed blast.
    p.w.Drag({4, 5}, Side::Bottom);
    ASSERT_TRUE(p.w.RunUntilStill());
    // Radius 3 gives rows of 1, 3, 5, 7, 5, 3 and 1 cells, 25 in all. From (4, 4) it spans 1 to 7
    // on both axes, so the nine by nine board cuts nothing off.
    const Cells diamond = PowerupWorld::Diamond({4, 4}, 3);
    ASSERT_EQ(diamond.size(), 25u);
    EXPECT_EQ(PowerupWorld::WithoutJelly(), diamond);
    EXPECT_EQ(PowerupWorld::Taken(before), diamond) << "every chip of the diamond, the mixed pair included";
    EXPECT_FALSE(primary) << "the mixing bomb hides once its wave has passed";
    EXPECT_EQ(p.session().movesCount, 29) << "the mix costs a move";
}

// One bomb for the Rays test: the name ends up in the test's name, kind is the letter put on the
// board, and hit lists the cells that must lose their jelly.
struct RayCase {
    const char* name;
    char kind;
    Cells hit;
};

class Rays : public ::testing::TestWithParam<RayCase> {};

TEST_P(Rays, RunToTheEdgeAcrossHolesAndBlockersAlongTheBombsSidesOnly) {
    const RayCase& c = GetParam();
    PowerupWorld p(true);
    // A hole at (3, 1) and a block at (5, 1) in the bomb's row.
    std::vector<std::string> chips{"1212121", "2-2 1-2", "1212121"};
    // Puts the bomb under test at (1, 1), where the row text has a dash. Everything else on the
    // board is the same for both kinds.
    chips[1][1] = c.kind;
    p.Play(chips,
           {{"board",
             {{"cells", {".......", "... ...", "......."}}, {"blocks", {".......", ".....1.", "......."}}}}},
           true);
    ASSERT_NE(PowerupWorld::At({1, 1}), nullptr);
    p.SetOff({1, 1});
    ASSERT_TRUE(p.w.RunUntilStill()) << "every reserved chip is released and the board comes to rest";
    // The hole at (3, 1) is missing from both lists while (4, 1) to (6, 1) are in them: the ray
    // passes over the hole and through the block. Only the cross bomb adds (1, 0) and (1, 2), the
    // cells below and above it.
    EXPECT_EQ(PowerupWorld::WithoutJelly(), c.hit);
    EXPECT_EQ(GameWorld::SlotAt({5, 1})->block.get(), nullptr) << "the ray broke the block it met";
}

// The last argument names each case after its name field. GoogleTest needs these names to be
// unique and free of spaces and punctuation, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    CrossBombs, Rays,
    ::testing::Values(RayCase{"cross", 'X', {{0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1}, {6, 1}, {1, 0}, {1, 2}}},
                      RayCase{"line", 'h', {{0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1}, {6, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossBombs, ARayThatMeetsAPowerUpBornInTheSameEventLetsItGoAgain) {
    PowerupWorld p(true);
    p.Play({"X1212"});
    // Born in the event the ray runs in: the ray holds it in its path, then cannot take it.
    p.session().EventCounter();
    // Added after the counter moved on, so this bomb belongs to the current event and refuses to
    // go off. The cross bomb was laid out before it and may.
    const Engine::Ref<Chip> bomb = FieldAssistant::main->AddPowerup({3, 0}, "SimpleBomb");
    ASSERT_TRUE(bomb);
    PowerupWorld::At({0, 0})->DestroyChip();
    ASSERT_TRUE(p.w.RunUntilStill()) << "a reservation the ray could not use was kept for ever";
    ASSERT_TRUE(bomb);
    // Still being on the board is not enough: a chip left busy would stay reserved with no ray to
    // release it.
    EXPECT_FALSE(bomb->busy());
    EXPECT_EQ(PowerupWorld::At({3, 0}), bomb.get());
}

TEST(CrossBombs, ARayLetsGoOnlyOfTheChipsItHeldItself) {
    PowerupWorld p(true);
    p.Play({"X1212"});
    // Held as a power-up holds itself through its mix (or a teleport the chip it carries): busy, and here
    // out of reach. Let go by the ray, a teleport under it could carry it off half-way.
    const Engine::Ref<Chip> held = PowerupWorld::At({2, 0});
    held->SetBusy(true);
    held->destroyable = false;
    const Engine::Ref<Chip> bomb = PowerupWorld::At({0, 0});
    p.SetOff({0, 0});
    bool letGo = false;
    ASSERT_TRUE(p.w.RunUntil(
        [&] {
            letGo = letGo || !held->busy();
            return !bomb;
        },
        600));
    EXPECT_FALSE(letGo) << "the ray let go of a chip it never held";
    held->destroyable = true;
    held->SetBusy(false);
    EXPECT_TRUE(p.w.RunUntilStill());
}

TEST(Endangered, ChainsAreFollowedOnceEvenWhenBombsEndangerEachOther) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(5, 5);
    // Two cross bombs in one row reach each other; the simple bomb between them adds its neighbours.
    PowerupWorld::Put(rows, {0, 2}, 'X');
    PowerupWorld::Put(rows, {4, 2}, 'X');
    PowerupWorld::Put(rows, {2, 2}, 'B');
    p.Play(rows);
    ChipList stack;
    PowerupWorld::At({0, 2})->GetDangeredChips(stack);
    Cells expected;
    // The row and both columns make 5 + 5 + 5 cells less the two they share, 13. The square round
    // (2, 2) adds six more outside the row, so 19 of the 25 cells are expected.
    for (int i = 0; i < 5; ++i) {
        expected.insert({i, 2}); // the row
        expected.insert({0, i}); // both bombs' columns
        expected.insert({4, i});
    }
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            expected.insert({x, y}); // round the simple bomb
    Cells found;
    for (const Chip* c : stack)
        found.insert({c->slot->coord.x, c->slot->coord.y});
    EXPECT_EQ(found, expected);
    // The set of coordinates hides repeats, so the length of the list itself is compared too. A
    // chip reached from two bombs and entered twice would show up only here.
    EXPECT_EQ(stack.size(), expected.size()) << "every chip once";
    EXPECT_EQ(stack.front(), PowerupWorld::At({0, 2})) << "the bomb asked first";
}

TEST(CrossBombs, ALineBombMixedWithALineBombFiresFourRays) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(5, 5);
    PowerupWorld::Put(rows, {2, 2}, 'h');
    PowerupWorld::Put(rows, {2, 3}, 'h');
    p.Play(rows, {}, true);
    p.w.Drag({2, 3}, Side::Bottom);
    ASSERT_TRUE(p.w.RunUntilStill());
    // Alone, this bomb clears its row only, as the Rays case shows. The mix clears row 2 and
    // column 2 through the cell dragged onto, nine cells on this board.
    Cells cross;
    for (int i = 0; i < 5; ++i) {
        cross.insert({i, 2});
        cross.insert({2, i});
    }
    EXPECT_EQ(PowerupWorld::WithoutJelly(), cross);
}

} // namespace
} // namespace Zelk::Testing
