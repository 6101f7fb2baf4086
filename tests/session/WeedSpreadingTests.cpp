// Weed spreading on the real game: swaps made by dragging, the session's own routines deciding when the
// weeds grow.
#include "blockers/Block.h"
#include "blockers/Weed.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/AudioLog.h"
#include "engine/Time.h"
#include "session/BoardFixture.h"
#include "session/SessionAssistant.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Zelk;
using nlohmann::json;
using Testing::BoardFixture;
using Testing::GameWorld;

namespace {

using WeedSpreading = BoardFixture;

Weed* WeedAt(int2 c) {
    return dynamic_cast<Weed*>(GameWorld::SlotAt(c)->block.get());
}

bool Beside(int2 a, int2 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// Dragging (1, 1) down makes the line 1 1 1 in row 0; nothing falls onto the weed in the top right corner,
// and nothing else matches afterwards.
const std::vector<std::string> kFarFromTheWeed{"45645", "56456", "31364", "12154"};
const json kWeedInTheCorner{{"board", {{"blocks", {"....W", ".....", ".....", "....."}}}}};

} // namespace

TEST_F(WeedSpreading, ALevelWithoutWeedsStopsLookingForThemAfterOneSecond) {
    Play(kFarFromTheWeed);
    w.RunSeconds(1.5);
    // A weed that turns up later (no rule puts one there) is never grown from: the routine has ended.
    Slot* corner = GameWorld::SlotAt({4, 3});
    Engine::GameObject* o = ContentAssistant::main->GetItem("Weed", corner->transform().position());
    ASSERT_NE(o, nullptr);
    o->transform().SetParent(&corner->transform());
    Engine::Destroy(&corner->chip()->gameObject());
    auto* weed = o->GetComponent<Weed>();
    corner->block = weed;
    weed->slot = corner;
    weed->Initialize();

    w.Drag({1, 1}, Side::Bottom);
    Settle();
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(Weed::all.size(), 1u);
    EXPECT_EQ(w.audioLog().Count("WeedCreate"), 0);
}

TEST_F(WeedSpreading, ASwapThatCutsNoWeedGrowsOneBesideItOnceTheBoardHasSettledForATenthOfASecond) {
    Play(kFarFromTheWeed, kWeedInTheCorner);
    ASSERT_NE(WeedAt({4, 3}), nullptr);
    w.RunSeconds(1.0);
    const Engine::Ref<Chip> swallowed[] = {At({3, 3}), At({4, 2})};

    w.Drag({1, 1}, Side::Bottom);
    // The board counts as settled once no chip is busy and the detection loop has scanned every movement.
    double settledAt = -1;
    double grewAt = -1;
    bool matched = false;
    for (int frame = 0; frame < 600 && grewAt < 0; ++frame) {
        w.RunFrames(1);
        matched = matched || session().matchCount > 0;
        const bool settled = session().CanIWait() && !session().ScanPending() && !session().swaping;
        if (!settled)
            settledAt = -1;
        else if (settledAt < 0)
            settledAt = Engine::Time::time();
        if (Weed::all.size() > 1)
            grewAt = Engine::Time::time();
    }
    ASSERT_GE(grewAt, 0) << "no weed grew";
    EXPECT_TRUE(matched) << "the swap's match came first";
    ASSERT_GE(settledAt, 0) << "a weed grew while the board was still moving";
    EXPECT_GE(grewAt - settledAt, 0.1);
    EXPECT_LE(grewAt - settledAt, 0.1 + 3.0 / 60);

    Settle();
    ASSERT_EQ(Weed::all.size(), 2u) << "exactly one weed per swap";
    const Slot* grown = Weed::all.back()->slot.get();
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(Beside(grown->coord, {4, 3}));
    EXPECT_EQ(grown->chip(), nullptr);
    EXPECT_TRUE(!swallowed[0] || !swallowed[1]) << "the chip where it grew is gone";
    EXPECT_EQ(Weed::seed, 0);
    EXPECT_EQ(w.audioLog().Count("WeedCreate"), 1);
}

namespace {

struct CutCase {
    const char* name;
    std::vector<std::string> chips;
    std::vector<std::string> blocks;
    int2 dragged;
    Side side;
    int2 cut;       // the weed the swap's cascade destroys
    int firstMatch; // the scan (matchCount) that reaches it
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class WeedCut : public BoardFixture, public ::testing::WithParamInterface<CutCase> {};

} // namespace

TEST_P(WeedCut, ASwapWhoseCascadeCutsAWeedGrowsNone) {
    const CutCase& c = GetParam();
    Play(c.chips, {{"board", {{"blocks", c.blocks}}}});
    w.RunSeconds(1.0);
    const Engine::Ref<Weed> cut = WeedAt(c.cut);
    ASSERT_TRUE(cut);

    w.Drag(c.dragged, c.side);
    int cutInScan = 0;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            if (cut && cut->destroying && cutInScan == 0)
                cutInScan = session().matchCount;
            return !cut;
        },
        600));
    EXPECT_EQ(cutInScan, c.firstMatch);
    Settle();
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(w.audioLog().Count("WeedCreate"), 0) << "no weed grows after a swap that cut one";
    EXPECT_EQ(Weed::lastWeedCrush, 1);
}

INSTANTIATE_TEST_SUITE_P(
    WeedSpreading, WeedCut,
    ::testing::Values(
        // The line 1 1 1 in row 0 touches the weed at (3, 0); the weed in the corner would grow otherwise.
        CutCase{"by_the_swaps_own_match",
                {"45645", "56456", "31364", "12154"},
                {"....W", ".....", ".....", "...W."},
                {1, 1},
                Side::Bottom,
                {3, 0},
                1},
        // The swap matches 2 2 2 down column 2; the 1 that falls to the bottom then makes 1 1 1 in row 0,
        // beside the weed at (0, 1): only the second scan of the cascade cuts it.
        CutCase{"by_a_later_match_of_the_cascade",
                {"3540", "4315", "5236", "0425", "1126"},
                {"...W", "....", "....", "W...", "...."},
                {1, 2},
                Side::Right,
                {0, 1},
                2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeedSpreading, ABoxedInWeedKeepsItsGrowthUntilANeighbourFreesUp) {
    // The weed at (1, 0) has a hole to its left, a block to its right and a sugar drop above it.
    Play({"1121", "4635", "5D43", " 003"},
         {{"board",
           {{"cells", {"....", "....", "....", "-..."}}, {"blocks", {"....", "....", "....", ".W1."}}}}});
    w.RunSeconds(1.0);
    const Engine::Ref<Block> block = dynamic_cast<Block*>(GameWorld::SlotAt({2, 0})->block.get());
    ASSERT_TRUE(block);

    w.Drag({2, 3}, Side::Right); // 1 1 1 along the top, far from both
    Settle();
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(Weed::all.size(), 1u);
    EXPECT_EQ(Weed::seed, 1) << "the growth this swap earned waits";

    w.Drag({2, 2}, Side::Right); // 3 3 3 down column 3 breaks the block beside it
    Settle();
    EXPECT_FALSE(block);
    EXPECT_EQ(session().swapEvent, 2);
    ASSERT_EQ(Weed::all.size(), 2u) << "one cell came free, so one weed grew";
    EXPECT_TRUE(Beside(Weed::all.back()->slot->coord, {1, 0}));
    EXPECT_EQ(Weed::seed, 1) << "the other growth still waits";
}

TEST_F(WeedSpreading, APowerUpSwallowedByAGrowingWeedDisappearsWithoutGoingOff) {
    // The bomb at (0, 1) is the only free cell beside the weed; going off it would take the weed, the
    // block and the chips around it.
    Play({"1121", "B453", "0034"},
         {{"board", {{"colors", {"....", "6...", "...."}}, {"blocks", {"....", "....", "W1.."}}}}});
    w.RunSeconds(1.0);
    const Engine::Ref<Chip> bomb = At({0, 1});
    ASSERT_TRUE(bomb);
    ASSERT_EQ(bomb->chipType, "SimpleBomb");
    const Engine::Ref<Chip> beside = At({1, 1});
    const Engine::Ref<Weed> weed = WeedAt({0, 0});
    const Engine::Ref<IBlock> block = GameWorld::SlotAt({1, 0})->block;

    w.Drag({2, 2}, Side::Right); // 1 1 1 along the top
    ASSERT_TRUE(w.RunUntil([] { return Weed::all.size() > 1; }, 600));
    const int score = session().score;
    Settle();
    EXPECT_NE(WeedAt({0, 1}), nullptr);
    EXPECT_FALSE(bomb) << "swallowed";
    EXPECT_EQ(w.audioLog().Count("BombCrush"), 0);
    EXPECT_TRUE(beside && !beside->destroying);
    EXPECT_TRUE(weed && !weed->destroying);
    EXPECT_TRUE(block);
    EXPECT_EQ(session().score, score);
}

TEST_F(WeedSpreading, WeedsDoNotCountForTheBlockTarget) {
    // The line 1 1 1 in row 0 breaks the block at (3, 0); the weed in the corner is left standing.
    Play(kFarFromTheWeed, {{"target", "Block"},
                           {"firstStarScore", 0},
                           {"board", {{"blocks", {"....W", ".....", ".....", "...1."}}}}});
    EXPECT_EQ(session().blockCountTotal, 1);
    w.RunSeconds(1.0);
    w.Drag({1, 1}, Side::Bottom);
    ASSERT_TRUE(w.RunUntil([this] { return session().reachedTheTarget; }, 1200));
    EXPECT_TRUE(Weed::AnyOnBoard());
}
