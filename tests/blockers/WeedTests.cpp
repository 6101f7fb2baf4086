// Weeds: a one-hit blocker that withers when hit, and the growth step that lets weeds take the free cells
// beside them.
#include "blockers/Block.h"
#include "blockers/BlockerWorld.h"
#include "blockers/Jam.h"
#include "blockers/Weed.h"
#include "engine/Animation.h"

#include <gtest/gtest.h>

namespace Zelk::Testing {
namespace {

struct WeedTest : BlockerWorld {
    // Cells at every coordinate of a width × height board, but the holes; neighbours linked.
    void Board(int width, int height, std::initializer_list<int2> holes = {}) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::find(holes.begin(), holes.end(), int2{x, y}) == holes.end())
                    AddSlot({x, y});
        Slot::Initialize();
        for (const auto& [c, s] : Slot::all)
            PutChip(s.get());
    }
    Weed* PutWeed(int2 c) {
        if (Chip* chip = At(c)->chip()) // the board places no chip under a weed
            Engine::Destroy(&chip->gameObject());
        return PutBlock<Weed>("Weed", At(c));
    }
    static Weed* WeedAt(int2 c) { return dynamic_cast<Weed*>(At(c)->block.get()); }
    static int WeedsIn(const Slot* s) {
        return static_cast<int>(s->gameObject().GetComponentsInChildren<Weed>(true).size());
    }
};

TEST_F(WeedTest, OneHitWithersItAndFreesTheCellOnlyWhenItIsGone) {
    Board(1, 3);
    Weed* weed = PutWeed({0, 1});
    EXPECT_TRUE(weed->CanBeCrushedByNearSlot());
    EXPECT_FALSE(weed->CanItContainChip());
    EXPECT_EQ(weed->GetLevels(), 1);
    ASSERT_EQ(Weed::all.size(), 1u);

    weed->BlockCrush(false);
    EXPECT_FALSE(weed->destroying) << "a weed is safe in the event it was made in";

    session->swapEvent = 4;
    NextEvent();
    weed->BlockCrush(false);
    EXPECT_TRUE(weed->destroying);
    EXPECT_EQ(Weed::lastWeedCrush, 4) << "this swap makes no weed grow";
    EXPECT_EQ(session->score, SessionAssistant::scoreC);
    EXPECT_EQ(Sounds("WeedCrush"), 1);
    EXPECT_TRUE(weed->GetComponent<Engine::Animation>()->IsPlaying("JellyDestroy"));
    EXPECT_NE(w.world.Find("WeedCrushEffect"), nullptr);
    EXPECT_EQ(At({0, 1})->block.get(), weed) << "the cell stays taken while the weed withers";

    NextEvent();
    weed->BlockCrush(true);
    EXPECT_EQ(session->score, SessionAssistant::scoreC) << "one effective hit";

    const Engine::Ref<Weed> ref = weed;
    ASSERT_TRUE(w.RunUntil([&] { return !ref; }, 120));
    EXPECT_EQ(At({0, 1})->block.get(), nullptr);
    w.RunFrames(1);
    EXPECT_TRUE(Weed::all.empty());
}

TEST_F(WeedTest, GrowsIntoAStraightNeighbourAndSwallowsItsChipWithoutScore) {
    Board(3, 3);
    PutWeed({1, 1});
    std::vector<Engine::Ref<Chip>> chips;
    for (const auto& [c, s] : Slot::all)
        if (s->chip()) {
            chips.emplace_back(s->chip());
            s->chip()->jamType = "Jam A"; // a destroyed chip would coat its cell
        }

    Weed::seed = 1;
    Weed::Grow();
    EXPECT_EQ(Weed::seed, 0);
    ASSERT_EQ(Weed::all.size(), 2u);
    Weed* grown = Weed::all.back().get();
    Slot* cell = grown->slot.get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->block.get(), grown);
    EXPECT_EQ(grown->gameObject().name, "New_Weed");
    EXPECT_EQ(grown->transform().parent(), &cell->transform());
    EXPECT_EQ(cell->chip(), nullptr) << "the chip there is swallowed";
    EXPECT_EQ(session->score, 0);
    EXPECT_EQ(cell->jam.get(), nullptr) << "no jam either";
    EXPECT_EQ(Sounds("WeedCreate"), 1);
    grown->BlockCrush(false);
    EXPECT_FALSE(grown->destroying) << "a new weed survives an unforced hit of the event it grew in";

    w.RunFrames(60);
    int left = 0;
    for (const Engine::Ref<Chip>& c : chips)
        left += c ? 1 : 0;
    EXPECT_EQ(left, 7) << "only the swallowed chip is gone, and it is gone for good";

    // Many more draws: each new weed beside the middle one, never on a corner.
    for (int draw = 0; draw < 16; ++draw) {
        const int2 d{cell->coord.x - 1, cell->coord.y - 1};
        EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1) << cell->coord.x << "," << cell->coord.y;
        Engine::Destroy(&grown->gameObject());
        cell->block = nullptr;
        w.RunFrames(1);
        Weed::seed = 1;
        Weed::Grow();
        ASSERT_EQ(Weed::all.size(), 2u);
        grown = Weed::all.back().get();
        cell = grown->slot.get();
    }
}

TEST_F(WeedTest, BoxedInItKeepsItsGrowthUntilACellFreesUp) {
    // The weed at (1, 0): a hole to its left, a block to its right, a sugar drop above, the edge below.
    Board(3, 2, {{0, 0}});
    PutWeed({1, 0});
    Block* block = PutBlock<Block>("Block", At({2, 0}));
    At({1, 1})->chip()->chipType = "Sugar";

    Weed::seed = 1;
    Weed::Grow();
    EXPECT_EQ(Weed::seed, 1);
    EXPECT_EQ(Weed::all.size(), 1u);
    EXPECT_EQ(Sounds("WeedCreate"), 0);

    NextEvent();
    block->BlockCrush(false);
    Weed::Grow();
    EXPECT_EQ(Weed::seed, 0);
    EXPECT_NE(WeedAt({2, 0}), nullptr);
}

TEST_F(WeedTest, TwoWeedsOwedAndOneFreeCellGiveTheCellOneWeed) {
    // The free cell (1, 1) lies beside both weeds, so the growth draws it twice.
    Board(2, 2);
    PutWeed({0, 1});
    PutWeed({1, 0});
    PutBlock<Block>("Block", At({0, 0}));

    Weed::seed = 2;
    Weed::Grow();
    EXPECT_EQ(WeedsIn(At({1, 1})), 1);
    EXPECT_NE(WeedAt({1, 1}), nullptr);
    EXPECT_EQ(Weed::all.size(), 3u);
    EXPECT_EQ(Weed::seed, 1) << "the second weed waits for a free cell";
    EXPECT_EQ(Sounds("WeedCreate"), 1);
}

TEST_F(WeedTest, ACellBesideTwoWeedsIsTwiceAsLikelyToBeTaken) {
    // (1, 0) lies between the weeds, (3, 0) beside one of them: two entries against one.
    Board(4, 1);
    PutWeed({0, 0});
    PutWeed({2, 0});
    constexpr int kDraws = 300;
    int between = 0;
    for (int draw = 0; draw < kDraws; ++draw) {
        Weed::seed = 1;
        Weed::Grow();
        ASSERT_EQ(Weed::all.size(), 3u);
        Weed* grown = Weed::all.back().get();
        Slot* cell = grown->slot.get();
        between += cell->coord == int2{1, 0} ? 1 : 0;
        Engine::Destroy(&grown->gameObject());
        cell->block = nullptr;
        w.RunFrames(1);
    }
    // Two in three would be 200; one in two (each cell listed once) 150. Both bounds lie over five
    // standard deviations from 200.
    EXPECT_GT(between, 160);
    EXPECT_LT(between, 240);
}

TEST_F(WeedTest, AWitheringWeedNoLongerSpreads) {
    Board(1, 2);
    Weed* weed = PutWeed({0, 0});
    NextEvent();
    weed->BlockCrush(false);
    Weed::seed = 1;
    Weed::Grow();
    EXPECT_EQ(At({0, 1})->block.get(), nullptr);
    EXPECT_EQ(Weed::seed, 1);
}

} // namespace
} // namespace Zelk::Testing
