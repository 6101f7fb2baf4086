// Player swaps and power-up mixes, made by dragging on the real game.
#include "board/Chip.h"
#include "board/Slot.h"
#include "core/ProjectParameters.h"
#include "engine/AudioLog.h"
#include "lab/BoardState.h"
#include "session/BoardFixture.h"
#include "session/Mix.h"
#include "session/SessionAssistant.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Zelk;
using nlohmann::json;
using Testing::BoardFixture;
using Testing::GameWorld;

namespace {

using Swaps = BoardFixture;

// The row y0 "121" under "313": dragging (1, 1) down makes a line, dragging (0, 1) right makes nothing.
const std::vector<std::string> kOneMove{"313", "121"};

} // namespace

TEST_F(Swaps, ASwapThatMakesNothingGoesBackOnALoopAndCostsNothing) {
    Play(kOneMove, {{"limit", 10}});
    Chip* a = At({0, 1});
    Chip* b = At({1, 1});
    const float row = a->slot->transform().position().y;
    const int events = session().eventCount;
    const int stamp = session().lastMovementId;

    w.Drag({0, 1}, Side::Right);
    // A horizontal swap steps aside upwards: the moved chip passes above the row on its way there and
    // below it on the way back, the other chip the other way round.
    float highest = 0;
    float lowest = 0;
    while (session().swaping) {
        const float dy = a->transform().position().y - row;
        highest = std::max(highest, dy);
        lowest = std::min(lowest, dy);
        w.RunFrames(1);
    }
    EXPECT_NEAR(highest, 0.2f, 0.02f);
    EXPECT_NEAR(lowest, -0.2f, 0.02f);

    EXPECT_EQ(At({0, 1}), a);
    EXPECT_EQ(At({1, 1}), b);
    EXPECT_EQ(a->transform().position(), a->slot->transform().position());
    EXPECT_EQ(session().movesCount, 10);
    EXPECT_EQ(session().swapEvent, 0);
    EXPECT_EQ(session().eventCount, events + 1) << "a swap is a board event either way";
    EXPECT_EQ(session().lastMovementId, stamp + 4) << "both chips are stamped there and back";
    EXPECT_EQ(w.audioLog().Count("SwapFailed"), 1);
    EXPECT_EQ(w.audioLog().Count("SwapSuccess"), 0);
    EXPECT_FALSE(a->busy() || b->busy());
}

TEST_F(Swaps, ASwapThatStandsStampsTheMovedChipBeforeTheOther) {
    Play(kOneMove, {{"limit", 10}});
    Chip* moved = At({1, 1});
    Chip* other = At({1, 0});
    w.Drag({1, 1}, Side::Bottom);
    // A vertical swap steps aside to the right.
    float right = 0;
    while (session().swaping) {
        right = std::max(right, moved->transform().position().x - other->slot->transform().position().x);
        w.RunFrames(1);
    }
    EXPECT_NEAR(right, 0.2f, 0.02f);
    EXPECT_EQ(moved->slot->coord, int2(1, 0));
    EXPECT_EQ(other->slot->coord, int2(1, 1));
    EXPECT_EQ(other->movementID, moved->movementID + 1);
    EXPECT_EQ(session().movesCount, 9);
    EXPECT_EQ(session().swapEvent, 1);
}

// A chip taken by an explosion half-way through a swap leaves its cell, and the chip above falls into it.
// The swap must then let go of both cells: writing them back robbed the falling chip of its cell, which
// then vanished without a match (the lost-cell fault the board's checks found in bot plays).
TEST_F(Swaps, AChipTakenDuringTheSwapLeavesTheRefilledCellToTheChipThatFellIn) {
    Play({"454", "313", "121"}, {{"limit", 10}, {"board", {{"cells", {"GGG", "...", "..."}}}}});
    Chip* taken = At({0, 0});
    Chip* other = At({1, 0});
    Chip* above = At({0, 1});

    w.Drag({0, 0}, Side::Right);
    ASSERT_TRUE(session().swaping);
    taken->DestroyChip();
    while (session().swaping) {
        const std::vector<std::string> breaches = Lab::BoardState::CheckFrame();
        ASSERT_TRUE(breaches.empty()) << breaches.front();
        w.RunFrames(1);
    }
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_TRUE(Lab::BoardState::CheckFrame().empty());
    EXPECT_EQ(At({0, 0}), above) << "the chip above fell into the emptied cell and keeps it";
    EXPECT_EQ(At({1, 0}), other) << "the other chip of the swap goes back home";
    EXPECT_EQ(session().movesCount, 10) << "a swap that could not finish costs nothing";
}

struct Refusal {
    const char* name;
    json record;
    std::function<void(SessionAssistant&, Chip& dragged)> before;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class Refusals : public BoardFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, ARefusedSwapChangesNothing) {
    const Refusal& c = GetParam();
    json record = c.record;
    record["limit"] = 10;
    Play(kOneMove, record);
    Chip* dragged = At({1, 1});
    Chip* other = At({1, 0});
    const int events = session().eventCount;
    c.before(session(), *dragged);

    w.Drag({1, 1}, Side::Bottom);
    EXPECT_FALSE(session().swaping);
    w.RunFrames(30);
    EXPECT_EQ(At({1, 1}), dragged);
    EXPECT_EQ(At({1, 0}), other);
    EXPECT_EQ(session().eventCount, events);
    EXPECT_EQ(session().swapEvent, 0);
    EXPECT_EQ(w.audioLog().Count("SwapFailed") + w.audioLog().Count("SwapSuccess"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Matching, Refusals,
    ::testing::Values(
        Refusal{"no_moves_left", json::object(), [](SessionAssistant& s, Chip&) { s.movesCount = 0; }},
        Refusal{"no_time_left", {{"limitation", "Time"}}, [](SessionAssistant& s, Chip&) { s.timeLeft = 0; }},
        Refusal{"target_reached", json::object(), [](SessionAssistant& s, Chip&) { s.iteraction = false; }},
        Refusal{"not_playing", json::object(), [](SessionAssistant& s, Chip&) { s.isPlaying = false; }},
        Refusal{"chip_being_destroyed", json::object(),
                [](SessionAssistant&, Chip& c) { c.destroying = true; }},
        Refusal{"chip_under_a_branch",
                {{"board", {{"blocks", {".B.", "..."}}}}},
                [](SessionAssistant&, Chip&) {}},
        Refusal{"busy_chip", json::object(), [](SessionAssistant&, Chip& c) { c.SetBusy(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- mixes -------------------------------------------------------------------------------------------

namespace {

struct MixCall {
    Chip* primary = nullptr;
    Chip* secondary = nullptr;
    int2 primaryCell;
    bool secondaryHidden = false;
};
thread_local std::vector<MixCall> mixCalls;

class Mixes : public BoardFixture {
protected:
    void SetUp() override {
        Mix::AddOperation("StandInMix", [](Chip& primary, Chip& secondary) {
            mixCalls.push_back({&primary, &secondary, primary.slot ? primary.slot->coord : int2::Null,
                                secondary.destroying && !secondary.slot});
        });
        mixCalls.clear();
        InstallStandIns();
        // The cross bomb performs this mix, whichever of the two the player drags.
        session().mixes = {Mix{{"CrossBomb", "SimpleBomb"}, "StandInMix"}};
        // A simple bomb of colour 1 beside a cross bomb of colour 2.
        Play({"BX34"}, {{"limit", 10}, {"board", {{"colors", {"12.."}}}}});
    }
};

} // namespace

TEST_F(Mixes, TheMovedChipAloneTravelsAndTheMergeHappensWhereItWasDragged) {
    Chip* bomb = At({0, 0});
    Chip* cross = At({1, 0});
    ASSERT_EQ(bomb->chipType, "SimpleBomb");
    ASSERT_EQ(cross->chipType, "CrossBomb");
    const Engine::Vector3 crossAt = cross->transform().position();
    const int events = session().eventCount;

    w.Drag({0, 0}, Side::Right);
    while (mixCalls.empty() && session().swaping) {
        EXPECT_EQ(cross->transform().position(), crossAt) << "the chip dragged onto stays put";
        w.RunFrames(1);
    }
    ASSERT_EQ(mixCalls.size(), 1u);
    EXPECT_EQ(mixCalls[0].primary, cross) << "the kind named first performs the mix";
    EXPECT_EQ(mixCalls[0].secondary, bomb);
    EXPECT_EQ(mixCalls[0].primaryCell, int2(1, 0));
    EXPECT_TRUE(mixCalls[0].secondaryHidden);
    EXPECT_EQ(session().movesCount, 10) << "the move is charged after the pause";
    w.RunSeconds(0.35);
    EXPECT_EQ(session().movesCount, 9);
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(session().eventCount, events) << "mix operations count their own events";
}

TEST_F(Mixes, DraggingTheOtherKindStillLetsTheFirstKindMixAtTheCellDraggedOnto) {
    Chip* bomb = At({0, 0});
    Chip* cross = At({1, 0});
    w.Drag({1, 0}, Side::Left);
    w.RunSeconds(0.5);
    ASSERT_EQ(mixCalls.size(), 1u);
    EXPECT_EQ(mixCalls[0].primary, cross);
    EXPECT_EQ(mixCalls[0].primaryCell, int2(0, 0)) << "the cross bomb moved onto the bomb's cell";
    EXPECT_EQ(mixCalls[0].secondary, bomb);
    EXPECT_EQ(At({1, 0}), nullptr) << "the cell it left waits for gravity";
    EXPECT_EQ(session().movesCount, 9);
}

// ---- swaps while the board moves -----------------------------------------------------------------------

TEST_F(Swaps, ALineMadeWhileAnotherColumnRefillsStandsAndResolvesOnceTheBoardSettles) {
    // Dragging (1, 2) left makes a column of 1s at x = 0, which empties and refills from the generators.
    // While (0, 0) is still empty, dragging (3, 1) down makes a row of 3s at y = 0 beside that empty cell.
    Play({"4521", "2156", "1463", "1334"},
         {{"limit", 10}, {"board", {{"cells", {"GGGG", "....", "....", "...."}}}}});
    w.Drag({1, 2}, Side::Left);
    ASSERT_TRUE(w.RunUntil([] { return At({0, 0}) == nullptr; }, 120)) << "the first line is not resolved";
    const Engine::Ref<Chip> moved = At({3, 1});
    w.Drag({3, 1}, Side::Bottom);
    ASSERT_TRUE(w.RunUntil([this] { return !session().swaping; }, 120));
    EXPECT_EQ(w.audioLog().Count("SwapFailed"), 0) << "a line by colour stands whatever else moves";
    EXPECT_EQ(w.audioLog().Count("SwapSuccess"), 2);
    EXPECT_EQ(session().movesCount, 8);
    EXPECT_EQ(session().swapEvent, 2);
    Settle();
    EXPECT_TRUE(!moved || moved->destroying) << "the row of 3s is resolved once its chips can match";
}

TEST_F(Swaps, ASwapStartedDuringAMixsPauseCannotSpendTheLastMoveAgain) {
    InstallStandIns();
    Mix::AddOperation("QuietMix", [](Chip&, Chip&) {});
    session().mixes = {Mix{{"CrossBomb", "SimpleBomb"}, "QuietMix"}};
    // The bomb pair mixes; dragging (2, 1) down then makes a row of four 3s.
    Play({"BX34", "3353"}, {{"limit", 10}, {"board", {{"colors", {"12..", "...."}}}}});
    session().movesCount = 1;
    w.Drag({0, 1}, Side::Right);
    ASSERT_TRUE(w.RunUntil([this] { return !session().swaping; }, 60));
    w.Drag({2, 1}, Side::Bottom);
    w.RunSeconds(1);
    EXPECT_EQ(session().movesCount, 0) << "the last move is spent once";
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(w.audioLog().Count("SwapSuccess"), 0);
}

TEST_F(Swaps, EndingTheSessionDuringASwapLetsGoOfItsChipsAndOfTheSwap) {
    Play(kOneMove, {{"limit", 10}});
    Chip* moved = At({1, 1});
    Chip* other = At({1, 0});
    w.Drag({1, 1}, Side::Bottom);
    ASSERT_TRUE(session().swaping);
    ASSERT_TRUE(moved->busy() && other->busy());
    session().Quit();
    EXPECT_FALSE(session().swaping);
    EXPECT_FALSE(moved->busy() || other->busy());
    EXPECT_TRUE(Chip::busyList.empty());
}
