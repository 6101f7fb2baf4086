// The plain chip kinds: coloured chips and their flight to the colour target, stones, sugar drops.
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/SimpleChip.h"
#include "board/Slot.h"
#include "board/SugarChip.h"
#include "engine/AudioLog.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/ColorTargetBar.h"

#include <gtest/gtest.h>

using namespace Zelk;
using Engine::Vector3;
using nlohmann::json;
using Zelk::Testing::GameWorld;

namespace {

// Plays small boards with fixed layouts and follows single chips from the moment something moves
// or hits them until their object is gone. A chip is held by Engine::Ref, which turns false once
// the object is destroyed, so leaving the cell and ceasing to exist can be checked as two events.
// Counts and score come from SessionAssistant::main and are read before and after the change, to
// fix the moment it happens. ColourFlight plays its level and clears the colour targets before
// each test.
const Testing::GameWorldOptions quiet{.sessionRoutines = false};

// Column 0: a sugar drop one cell above its exit. Column 1: a chip that falls five cells, long after the
// drop has landed.
LevelProfile SugarLevel() {
    // Rows run from the top down, so the last string is y = 0: "D-" puts the drop at (0, 1), "E."
    // its exit at (0, 0), and " 1" the chip at (1, 5).
    return GameWorld::Level({" .", " .", " .", " .", "..", ".."},
                            {{"target", "SugarDrop"},
                             {"targetSugarDropsCount", 1},
                             {"board",
                              {{"chips", {" 1", " -", " -", " -", "D-", "--"}},
                               {"exits", {" .", " .", " .", " .", "..", "E."}}}}});
}

TEST(SugarDrop, IsCollectedInTheFirstFrameAfterTheBoardIsStill) {
    GameWorld w{quiet};
    w.StartLevel(SugarLevel());
    // Run only until the board is built, since the drop must still be found at (0, 1) before it
    // falls.
    ASSERT_TRUE(w.RunUntilBuilt());
    EXPECT_EQ(SugarChip::live_count, 1);
    const Engine::Ref<Chip> drop = GameWorld::ChipAt({0, 1});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->chipType, "Sugar");
    EXPECT_TRUE(GameWorld::SlotAt({0, 0})->sugarDropSlot);
    EXPECT_NE(GameWorld::SlotAt({0, 0})->transform().Find("SugarDrop"), nullptr) << "the exit marker";

    bool landedWhileOthersMoved = false;
    // The predicate is also the observer: while the frames pass it notes the drop at home with
    // another chip still busy. An empty busyList alone would not tell a finished fall from one not
    // yet begun, so the end also asks for the chip at (1, 0).
    ASSERT_TRUE(w.RunUntil([&] {
        if (drop->IsAtHome() && drop->slot == GameWorld::SlotAt({0, 0}) && !Chip::busyList.empty())
            landedWhileOthersMoved = true;
        return Chip::busyList.empty() && GameWorld::ChipAt({1, 0}) != nullptr;
    }));
    EXPECT_TRUE(landedWhileOthersMoved);
    EXPECT_EQ(SessionAssistant::main->targetSugarDropsCount, 0) << "not while anything was still moving";
    // A single frame separates the two readings: the count is 0 in the frame that ends the
    // movement and 1 after the next.
    w.RunFrames(1);
    EXPECT_EQ(SessionAssistant::main->targetSugarDropsCount, 1);
    EXPECT_TRUE(drop->destroying);
    w.RunSeconds(0.2);
    EXPECT_EQ(GameWorld::ChipAt({0, 0}), nullptr) << "it leaves its cell";
    EXPECT_EQ(w.audioLog().Count("SugarCrush"), 1);
    ASSERT_TRUE(w.RunUntil([&] { return !drop; }, 600)) << "it falls off the screen and goes";
    EXPECT_EQ(SugarChip::live_count, 0);
    // Read again after the object is gone, so a second count during the fall off the screen would
    // show as 2.
    EXPECT_EQ(SessionAssistant::main->targetSugarDropsCount, 1) << "counted once";
}

TEST(SugarDrop, NothingOnTheBoardDestroysItAndTheCountEndsWithTheBoard) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(SugarLevel()));
    // Collected meanwhile? Put a fresh one on a cell that is no exit.
    Chip* drop =
        FieldAssistant::main->GetSugarChip({1, 5}, GameWorld::SlotAt({1, 5})->transform().position());
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->destroyable);
    drop->DestroyChip();
    EXPECT_FALSE(drop->destroying) << "a bomb covering it does nothing to it";
    // At least one, not exactly one: the level's own drop may still be there beside the fresh one.
    EXPECT_GE(SugarChip::live_count, 1);
    FieldAssistant::main->RemoveField();
    w.RunFrames(1);
    EXPECT_EQ(SugarChip::live_count, 0);
}

TEST(Stone, BreaksForTenPointsAndLeavesItsEffect) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"..", ".."}, {{"board", {{"chips", {"SS", "12"}}}}})));
    const Engine::Ref<Chip> stone = GameWorld::ChipAt({0, 1});
    ASSERT_TRUE(stone);
    EXPECT_FALSE(stone->IsColored());
    SessionAssistant::main->score = 0;
    FieldAssistant::main->BlockCrush({1, 1}, true, false); // a hit beside it
    EXPECT_TRUE(stone->destroying);
    // (1, 1) holds a stone too and is the centre of the hit: BlockCrush reaches the neighbour at
    // (0, 1) and leaves out the cell it is given.
    EXPECT_FALSE(GameWorld::ChipAt({1, 1})->destroying) << "only the stones beside the hit";
    EXPECT_TRUE(stone->IsPlaying("Destroying"));
    EXPECT_EQ(w.audioLog().Count("StoneCrush"), 1);
    w.RunSeconds(0.1);
    EXPECT_EQ(SessionAssistant::main->score, 10);
    EXPECT_EQ(GameWorld::ChipAt({0, 1}), nullptr);
    EXPECT_NE(w.world.Find("StoneCrush"), nullptr) << "the crush effect";
    ASSERT_TRUE(w.RunUntil([&] { return !stone; }, 120));
    EXPECT_EQ(SessionAssistant::main->score, 10);
}

struct ColourFlight : ::testing::Test {
    GameWorld w{quiet};
    Engine::Ref<Chip> chip;
    int colour = 0;

    void SetUp() override {
        ASSERT_TRUE(w.PlayLevel(GameWorld::Level(
            {"..."}, {{"target", "Color"}, {"countOfEachTargetCount", {3, 0, 0, 0, 0, 0}}})));
        chip = GameWorld::ChipAt({1, 0});
        colour = chip->id;
        SessionAssistant::main->countOfEachTargetCount = {};
        // The in-level page has a counter of every colour; these tests place their own, or none.
        for (ColorTargetBar* bar : w.world.FindObjectsOfType<ColorTargetBar>(true))
            w.world.Destroy(&bar->gameObject());
    }
    // A reference into the session's own counter, looked up with the colour held at the time of
    // the call.
    int& Left() { return SessionAssistant::main->countOfEachTargetCount[static_cast<std::size_t>(colour)]; }
    // A bare object is enough to aim at: its name, made of ColorTargetItem and the chip type, is
    // what ties it to the colour.
    Engine::GameObject* Display() {
        return w.world.CreateObject(std::string("ColorTargetItem") +
                                    Chip::chipTypes[static_cast<std::size_t>(colour)]);
    }
};

TEST_F(ColourFlight, AWantedColourFliesToItsCounterAndCountsDown) {
    Engine::GameObject* display = Display();
    display->transform().SetPosition({2, 4, 0});
    Left() = 2;
    chip->DestroyChip();
    w.RunSeconds(0.15);
    EXPECT_EQ(GameWorld::ChipAt({1, 0}), nullptr);
    const auto* sr = chip->gameObject().GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(sr->sortingLayerName, "UI");
    EXPECT_EQ(sr->sortingOrder, 10);
    // The chip is tested first in case its object goes before it reaches the target; the wait then
    // runs out instead of reading a destroyed object.
    ASSERT_TRUE(w.RunUntil([&] { return chip && chip->transform().position() == Vector3(2, 4, 0); }, 120));
    EXPECT_EQ(Left(), 2) << "counted when it is gone";
    ASSERT_TRUE(w.RunUntil([&] { return !chip; }, 120));
    EXPECT_EQ(Left(), 1);
}

TEST_F(ColourFlight, ANoLongerWantedColourOrNoDisplayMeansNoFlight) {
    for (const bool withDisplay : {true, false}) {
        SCOPED_TRACE(withDisplay ? "count 0" : "no display");
        if (withDisplay)
            Display();
        else
            Left() = 2;
        Engine::Ref<Chip> c = GameWorld::ChipAt({withDisplay ? 0 : 2, 0});
        colour = c->id;
        if (!withDisplay)
            Left() = 2;
        const Vector3 at = c->transform().position();
        c->DestroyChip();
        w.RunSeconds(0.15);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->transform().position(), at) << "destroyed in place";
        EXPECT_EQ(c->gameObject().GetComponent<Engine::SpriteRenderer>()->sortingLayerName, "Chips");
        ASSERT_TRUE(w.RunUntil([&] { return !c; }, 60));
    }
}

} // namespace
