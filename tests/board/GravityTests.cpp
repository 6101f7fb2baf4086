// Chips moving between cells: straight falls, diagonal slides into shadow, generators and teleports.
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "core/ProjectParameters.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using namespace Zelk;
using nlohmann::json;
using Zelk::Testing::GameWorld;

// Only the board plays: the session's own routines would shuffle these small boards.
const Testing::GameWorldOptions quiet{.sessionRoutines = false};

namespace {

// Plays tiny levels with the session's routines off and checks where the chips end up. Rows are
// written from the top down while cells are {x, y} with y = 0 at the bottom, so "-1-" over "---"
// puts a chip at {1, 1}. PlayLevel is used where the settled board is what counts; StartLevel with
// RunUntilBuilt lets a test change or watch the board before its chips have moved. Cells are
// looked up through GameWorld's static functions, and a chip that may move or vanish is followed
// by a Ref.
std::size_t ChipCount(Engine::World& world) {
    return world.FindObjectsOfType<Chip>().size();
}

TEST(Gravity, AChipFallsStraightEvenWithBothDiagonalsFree) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...", "..."}, {{"board", {{"chips", {"-1-", "---"}}}}})));
    EXPECT_EQ(GameWorld::ChipAt({1, 1}), nullptr);
    ASSERT_NE(GameWorld::ChipAt({1, 0}), nullptr);
    EXPECT_EQ(GameWorld::ChipAt({1, 0})->transform().localPosition, Engine::Vector3::zero());
    EXPECT_GT(GameWorld::ChipAt({1, 0})->movementID, 0) << "a landing takes a movement stamp";
}

// Column 0 full; column 1 under a block. The chip at the top of column 0 may slide down-right into (1, 1).
LevelProfile SlideLevel(json walls = json::object()) {
    // Column 0 is packed and {1, 0} is filled, so {1, 1} is the only open cell left empty and a
    // slide from {0, 2} is the one way to fill it.
    json record = {{"board", {{"chips", {"1-", "2-", "31"}}, {"blocks", {".1", "..", ".."}}}}};
    if (!walls.empty())
        record["walls"] = walls;
    return GameWorld::Level({"..", "..", ".."}, record);
}

TEST(Gravity, AChipSlidesDiagonallyOnlyIntoShadowRoundAPassableCorner) {
    struct Case {
        const char* what;
        json walls;
        bool inShadow;
        bool slides;
    };
    const std::vector<Case> cases{
        {"open corner", json::object(), true, true},
        {"wall beside the chip: round the lower cell", {{"vertical", {{1, 2}}}}, true, true},
        {"wall beside the target: round the upper cell", {{"vertical", {{1, 1}}}}, true, true},
        {"both walls: no path although the diagonal link stays",
         {{"vertical", {{1, 2}, {1, 1}}}},
         true,
         false},
        {"target fed by a generator", json::object(), false, false},
    };
    for (const Case& c : cases) {
        GameWorld w{quiet};
        w.StartLevel(SlideLevel(c.walls));
        ASSERT_TRUE(w.RunUntilBuilt()) << c.what;
        // Stands in for a generator by clearing the flag by hand. It has to come after the build,
        // when the cells exist, and before the chips get to move.
        if (!c.inShadow)
            GameWorld::SlotAt({1, 1})->slotGravity->shadow = false;
        // The link between the two cells is still there with both walls up, so it is the check of
        // the path round the corner that must stop the slide, not a missing neighbour.
        if (c.walls.contains("vertical") && c.walls["vertical"].size() == 2) {
            EXPECT_EQ((*GameWorld::SlotAt({0, 2}))[Side::BottomRight], GameWorld::SlotAt({1, 1})) << c.what;
        }
        // Taken before anything moves: after a slide the same lookup would no longer find this
        // chip.
        const Engine::Ref<Chip> top = GameWorld::ChipAt({0, 2});
        ASSERT_TRUE(w.RunUntilStill()) << c.what;
        // The two checks together say that the chip ends in one of the two cells and nowhere else.
        EXPECT_EQ(top->slot == GameWorld::SlotAt({1, 1}), c.slides) << c.what;
        EXPECT_EQ(top->slot == GameWorld::SlotAt({0, 2}), !c.slides) << c.what;
    }
}

TEST(Gravity, AChipOverABlockerNeitherFallsNorSlides) {
    GameWorld w{quiet};
    // The blocker is at {0, 1}, right under the chip, while column 1 is empty from top to bottom,
    // so there is room for a slide.
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level(
        {"..", "..", ".."}, {{"board", {{"chips", {"1-", "--", "--"}}, {"blocks", {"..", "1.", ".."}}}}})));
    EXPECT_NE(GameWorld::ChipAt({0, 2}), nullptr) << "no fall into the blocker and no slide into (1, 1)";
}

TEST(Gravity, AChipWaitsForTheMovingChipBelowInsteadOfSliding) {
    GameWorld w{quiet};
    // Both chips drop to the bottom row first: the 1 to {0, 0} and the 2 to {1, 0}.
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"..", ".."}, {{"board", {{"chips", {"12", "--"}}}}})));
    Chip* lower = GameWorld::ChipAt({0, 0});
    Chip* other = GameWorld::ChipAt({1, 0});
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(other, nullptr);
    // Put the second chip back on top of the first: (1, 0) is now empty and in shadow.
    GameWorld::SlotAt({0, 1})->SetChip(other);
    // Positions are relative to the cell, so zero makes the chip rest in its new cell instead of
    // still being on its way there.
    other->transform().localPosition = Engine::Vector3::zero();
    // Marks the lower chip as moving without moving it, so the wait can be held for as long as the
    // test likes.
    lower->SetBusy(true);
    w.RunFrames(3);
    EXPECT_EQ(other->slot, GameWorld::SlotAt({0, 1})) << "the chip below is busy: wait";
    lower->SetBusy(false);
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(other->slot, GameWorld::SlotAt({1, 0})) << "at rest below: slide into the shadow";
}

TEST(Gravity, GeneratorsMakeAtMostOneChipPerDelay) {
    GameWorld w{quiet};
    w.StartLevel(GameWorld::Level({"G"}, {{"board", {{"chips", {"-"}}}}}));
    ASSERT_TRUE(w.RunUntilBuilt());
    // Take every new chip away at once, so only the generator's own pace limits it.
    std::vector<double> made;
    for (int frame = 0; frame < 60; ++frame) {
        w.RunFrames(1);
        if (Chip* chip = GameWorld::ChipAt({0, 0})) {
            made.push_back(Engine::Time::time());
            // Taking the chip off its cell before destroying it frees the cell at once, so the
            // removal adds no delay of its own.
            chip->ParentRemove();
            Engine::Destroy(&chip->gameObject());
        }
    }
    // At 60 frames a second, 0.15 s is 9 frames. A first chip in frame 1 is followed by others in
    // frames 10, 19, 28, 37, 46 and 55, which makes seven.
    ASSERT_EQ(made.size(), 7u) << "one second at 0.15 s apart";
    for (std::size_t i = 1; i < made.size(); ++i)
        EXPECT_NEAR(made[i] - made[i - 1], 0.15, 1e-6);
}

TEST(Gravity, ABlockedGeneratorMakesNothingButItsCellIsLit) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(
        GameWorld::Level({"G.", ".."}, {{"board", {{"chips", {"--", "--"}}, {"blocks", {"1.", ".."}}}}})));
    // Half a second is more than three of the generator's delays, so one that ignored the blocker
    // would have made chips by now.
    w.RunFrames(30);
    EXPECT_EQ(ChipCount(w.world), 0u);
    EXPECT_FALSE(GameWorld::SlotAt({0, 1})->GetShadow());
    EXPECT_TRUE(GameWorld::SlotAt({0, 0})->GetShadow()) << "the walk stops at the blocker";
}

TEST(Gravity, StonePortionDecidesBetweenStonesAndColouredChips) {
    // The two ends of the range leave nothing to chance: at 0 no chip may be a stone, at 1 every
    // chip must be.
    for (const float portion : {0.0f, 1.0f}) {
        GameWorld w{quiet};
        ASSERT_TRUE(w.PlayLevel(GameWorld::Level(
            {"G", ".", "."}, {{"stonePortion", portion}, {"board", {{"chips", {"-", "-", "-"}}}}})));
        for (Chip* chip : w.world.FindObjectsOfType<Chip>())
            EXPECT_EQ(chip->chipType, portion == 1 ? "Stone" : "SimpleChip");
    }
}

TEST(Gravity, AChipPassesThroughATeleport) {
    GameWorld w{quiet};
    const LevelProfile level =
        GameWorld::Level({"..", ".."}, {{"board", {{"chips", {"1-", "--"}}}},
                                        {"teleports", {{{"from", {0, 0}}, {"to", {1, 1}}}}}});
    ASSERT_TRUE(w.PlayLevel(level));
    ASSERT_NE(GameWorld::ChipAt({1, 0}), nullptr) << "down, across by teleport, and down again";
    EXPECT_EQ(GameWorld::ChipAt({0, 0}), nullptr);
    // The board counts as still while this clip is playing, and the clip changes the scale, so
    // reading it sooner could give a passing size.
    w.RunSeconds(0.3); // the landing clip
    EXPECT_EQ(GameWorld::ChipAt({1, 0})->transform().localScale, Engine::Vector3::one())
        << "shrunk and grown back";
}

TEST(Gravity, AChipHiddenWhileATeleportGrowsItBackStillLeaves) {
    GameWorld w{quiet};
    const LevelProfile level =
        GameWorld::Level({".", " ", "."}, {{"board", {{"chips", {"1", " ", "2"}}}},
                                           {"teleports", {{{"from", {0, 2}}, {"to", {0, 0}}}}}});
    ASSERT_TRUE(w.PlayLevel(level));
    const Engine::Ref<Chip> chip = GameWorld::ChipAt({0, 2});
    ASSERT_TRUE(chip);
    // Empties the teleport's target, which is what lets the chip at {0, 2} make its hop.
    GameWorld::ChipAt({0, 0})->DestroyChip();
    // Shrunk away, put in its new cell, and growing again there.
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // The Ref is asked first because the rest reads through it. A scale below 1 in the new
            // cell means that the hop has arrived but has not finished growing the chip.
            return chip && chip->slot.get() == GameWorld::SlotAt({0, 0}) &&
                   chip->transform().localPosition == Engine::Vector3::zero() &&
                   chip->transform().localScale.x < 1;
        },
        600));
    // Hidden as a mixed power-up is: its end shrinks it, which the hop must not undo.
    chip->HideChip(false);
    EXPECT_TRUE(w.RunUntil([&] { return !chip; }, 120)) << "the hop and the chip's end fought over its size";
    // The list is shared by all chips, so one that ends in the middle of a hop must not stay
    // behind in it.
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(Gravity, ShadowFollowsGeneratorsThroughTeleports) {
    GameWorld w{quiet};
    // Generator over (0, 1) → (0, 0), which teleports to (1, 1) → (1, 0); column 1 has no generator.
    const LevelProfile level =
        GameWorld::Level({"G.", ".."}, {{"board", {{"chips", {"--", "--"}}}},
                                        {"teleports", {{{"from", {0, 0}}, {"to", {1, 1}}}}}});
    w.StartLevel(level);
    ASSERT_TRUE(w.RunUntilBuilt());
    // Column 1 is lit only by way of the teleport, so the walk down from the generator has to
    // carry on from the target cell to the one below it.
    for (const int2 c : {int2{0, 1}, int2{0, 0}, int2{1, 1}, int2{1, 0}})
        EXPECT_FALSE(GameWorld::SlotAt(c)->GetShadow()) << c.ToString();
}

} // namespace
