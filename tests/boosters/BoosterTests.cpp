// The in-game boosters on the real game: each pressed on its button in the booster bar and aimed through
// touch input, as a player would.
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "boosters/BoosterButton.h"
#include "boosters/BoosterShake.h"
#include "boosters/IBoosterLogic.h"
#include "core/LevelProfile.h"
#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "lab/ButtonPress.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "support/GameWorld.h"
#include "ui/UIAssistant.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace Zelk;
using Testing::GameWorld;

namespace {

// Each test plays a small fixed board, sets how many of a booster the profile owns, presses the
// booster's button and runs the game for a chosen time before reading the page, the chips, the
// moves and the count. The profile, page and session come from the assistants' static main, which
// these helpers dereference unchecked, so a main must be set before they are called. An aimed
// booster leads from the Field page to the Booster page, and back to Field once it is used or
// cancelled. The last test looks at the layout of the booster bar instead of a booster's effect.
UserProfile& Profile() {
    return *ProfileAssistant::main->local_profile;
}
const std::string& Page() {
    return UIAssistant::main->currentPage;
}
SessionAssistant& Session() {
    return *SessionAssistant::main;
}

// No line anywhere and one move (the 1 at (2, 1) and the 4 at (1, 1) exchanged make a column of 1s at
// x = 2), so no shuffle comes by itself. A stone at (0, 0), a sugar drop at (3, 0).
LevelProfile SmallLevel(nlohmann::json record = nlohmann::json::object()) {
    // Set last word: a colorCount in the caller's record is overwritten, since the chip rows below
    // use the colours 1 to 4. The limit and the chips are filled in only where the caller gave
    // none.
    record["colorCount"] = 4;
    if (!record.contains("limit"))
        record["limit"] = 20;
    // Indexing creates a missing board as null, on which contains answers false, so a record
    // without a board gets the default chips too.
    if (!record["board"].contains("chips"))
        record["board"]["chips"] = {"1234", "3412", "2143", "S31D"};
    return GameWorld::Level({"....", "....", "....", "...."}, record);
}

// What the badge on a button reads: the count, or "+" with none left.
std::string Badge(const GameWorld& w, const std::string& button) {
    // Active texts below the button are joined in the order found. The slash added to the name
    // keeps out a button whose name merely begins the same way.
    std::string shown;
    for (const Engine::Text* text : w.world.FindObjectsOfType<Engine::Text>())
        if (text->gameObject().activeInHierarchy() &&
            Lab::ButtonPress::PathOf(text->gameObject()).find(button + "/") != std::string::npos)
            shown += text->text;
    return shown;
}

// The shared fixture. A failed ASSERT inside Start or Press leaves only that helper, and the
// test's own body still goes on after it.
class Boosters : public ::testing::Test {
protected:
    void Start(const LevelProfile& level) {
        ASSERT_TRUE(w.PlayLevel(level));
        // Aiming and counting start from a board at rest, so that a change seen later comes from
        // the booster and not from the level's opening.
        ASSERT_TRUE(w.RunUntilStill());
        ASSERT_EQ(Page(), "Field");
    }
    void Press(const std::string& button) {
        std::string error;
        ASSERT_TRUE(w.Press(button, error)) << error;
    }
    // GoogleTest builds a new fixture object for each test, so each one plays in a world of its
    // own.
    GameWorld w;
};

TEST_F(Boosters, WithoutTheItemTheButtonOpensTheStoreAndNamesTheBooster) {
    Start(SmallLevel());
    Profile().SetItemCount("finger", 0);
    // Asked for before a badge is read; the tests that read no badge do without it.
    ItemCounter::RefreshAll();
    EXPECT_EQ(Badge(w, "BoosterList/Finger"), "+");
    Press("BoosterList/Finger");
    EXPECT_EQ(Page(), "Store");
    EXPECT_EQ(BoosterButton::boosterSelectedId, "finger");
    EXPECT_TRUE(w.world.FindObjectsOfType<IBoosterLogic>().empty()) << "no logic object without the item";
}

TEST_F(Boosters, TheFingerTurnsOnlyAPlainChipIntoAPowerupOfItsColourAfterTwoSeconds) {
    Start(SmallLevel());
    Profile().SetItemCount("finger", 2);
    ItemCounter::RefreshAll();
    EXPECT_EQ(Badge(w, "BoosterList/Finger"), "2");
    Press("BoosterList/Finger");
    ASSERT_EQ(Page(), "Booster");
    // The Booster page gets a moment to run before the first touch; the other aimed tests wait
    // likewise.
    w.RunSeconds(0.3);

    // A stone and a sugar drop are not plain chips: the finger waits on.
    w.Tap({0, 0});
    w.Tap({3, 0});
    // Longer than the two seconds the finger takes, so a wrongly accepted tap would have shown its
    // effect by now.
    w.RunSeconds(2.5);
    EXPECT_EQ(GameWorld::ChipAt({0, 0})->chipType, "Stone");
    EXPECT_EQ(GameWorld::ChipAt({3, 0})->chipType, "Sugar");
    EXPECT_EQ(Profile().GetItemCount("finger"), 2);
    EXPECT_EQ(Page(), "Booster");

    // Kept before the tap, because the chip that stands here afterwards may be another object.
    const int colour = GameWorld::ChipAt({1, 1})->id;
    w.Tap({1, 1});
    // 1.9 seconds and then 0.2 more reach 2.1, so the change and the spending must both fall in
    // the short stretch around two seconds.
    w.RunSeconds(1.9);
    EXPECT_EQ(GameWorld::ChipAt({1, 1})->chipType, "SimpleChip") << "not before two seconds";
    EXPECT_EQ(Profile().GetItemCount("finger"), 2);
    w.RunSeconds(0.2);
    const Chip* made = GameWorld::ChipAt({1, 1});
    ASSERT_TRUE(made);
    EXPECT_TRUE((std::set<std::string>{"SimpleBomb", "CrossBomb", "ColorBomb", "RainbowHeart"}.contains(
        made->chipType)))
        << made->chipType;
    // No colour is asked of these two kinds; the bombs must keep the id read before the tap.
    if (made->chipType != "RainbowHeart" && made->chipType != "ColorBomb") {
        EXPECT_EQ(made->id, colour) << "in the chip's colour";
    }
    EXPECT_EQ(Profile().GetItemCount("finger"), 1);

    ASSERT_TRUE(w.RunUntil([] { return Page() == "Field"; }, 600));
    EXPECT_EQ(Badge(w, "BoosterList/Finger"), "1");
    // The logic object is looked for two frames after the page has changed, not in the same frame.
    w.RunFrames(2);
    EXPECT_TRUE(w.world.FindObjectsOfType<IBoosterLogic>().empty());
    EXPECT_TRUE(ControlAssistant::main->enabled()) << "touch control is back";
}

TEST_F(Boosters, LeavingTheBoosterPageBeforeTheTapSpendsNothingAndGivesTouchControlBack) {
    Start(SmallLevel());
    Profile().SetItemCount("spoon", 1);
    Press("BoosterList/Spoon");
    ASSERT_EQ(Page(), "Booster");
    // While a booster is being aimed, ordinary touch control is off, so a touch cannot also swap
    // chips.
    EXPECT_FALSE(ControlAssistant::main->enabled());
    // The page shows the booster chosen, found by the name the store gives it.
    const Engine::Image* icon = nullptr;
    for (const Engine::Image* image : w.world.FindObjectsOfType<Engine::Image>())
        if (image->gameObject().name == "SelectedBooster" && image->gameObject().activeInHierarchy())
            icon = image;
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->sprite, "BoosterSpoon");
    Press("BoosterAim/Cancel");
    EXPECT_EQ(Page(), "Field");
    w.RunFrames(2);
    EXPECT_TRUE(w.world.FindObjectsOfType<IBoosterLogic>().empty());
    EXPECT_TRUE(ControlAssistant::main->enabled());
    // An ordinary tap on the field must not reach the cancelled spoon. Two seconds is more than
    // the 1.2 in which the spoon is spent in the next test.
    w.Tap({1, 1});
    w.RunSeconds(2);
    EXPECT_EQ(Profile().GetItemCount("spoon"), 1);
    EXPECT_EQ(GameWorld::ChipAt({1, 1})->chipType, "SimpleChip");
}

TEST_F(Boosters, TheSpoonRefusesASugarDropAndTakesAJellyLayerFromAnEmptyCell) {
    // (2, 3) is empty, with two layers of jelly, and nothing above it to fall in.
    LevelProfile level = SmallLevel(
        {{"target", "Jelly"},
         {"board",
          {{"chips", {"12-4", "3412", "2143", "S31D"}}, {"jelly", {"..2.", "....", "....", "...."}}}}});
    Start(level);
    Profile().SetItemCount("spoon", 1);
    Press("BoosterList/Spoon");
    ASSERT_EQ(Page(), "Booster");
    w.RunSeconds(0.3);

    w.Tap({3, 0});
    // Again longer than the 1.2 seconds allowed below for an accepted tap, so the unchanged count
    // shows a refusal and not a delay.
    w.RunSeconds(1.5);
    EXPECT_EQ(GameWorld::ChipAt({3, 0})->chipType, "Sugar");
    EXPECT_EQ(Profile().GetItemCount("spoon"), 1);

    const Slot* cell = GameWorld::SlotAt({2, 3});
    // The starting state is checked first: without an empty cell and exactly two layers, the
    // result below would prove nothing.
    ASSERT_FALSE(cell->chip());
    ASSERT_TRUE(cell->jelly);
    EXPECT_EQ(cell->jelly->level, 2);
    w.Tap({2, 3});
    w.RunSeconds(1.2);
    EXPECT_EQ(Profile().GetItemCount("spoon"), 0);
    ASSERT_TRUE(w.RunUntil([] { return Page() == "Field"; }, 600));
    ASSERT_TRUE(w.RunUntilStill());
    // One layer of the two must be left, 2 - 1 = 1. The jelly is asserted again before its level
    // is read, as a removed one could not be.
    ASSERT_TRUE(cell->jelly);
    EXPECT_EQ(cell->jelly->level, 1);
}

TEST_F(Boosters, AHandSwapWithoutAMatchStandsAndCostsNoMove) {
    Start(SmallLevel());
    Profile().SetItemCount("hand", 1);
    Press("BoosterList/Hand");
    ASSERT_EQ(Page(), "Booster");
    w.RunSeconds(0.3);
    // Read once the booster is chosen, so the comparison covers the hand's swap alone.
    const std::int32_t moves = Session().movesCount;
    const std::int32_t swaps = Session().swapEvent;
    // The chips are held by address: the test proves that these very two changed places, not just
    // that the colours look right. Exchanged, the top row reads 2134, and the first two columns
    // read 2, 3, 2, S and 1, 4, 1, 3 from the top, so nothing is cleared.
    const Chip* a = GameWorld::ChipAt({0, 3});
    const Chip* b = GameWorld::ChipAt({1, 3});

    // The 1 and the 2 at the top left exchanged make no line.
    w.Drag({0, 3}, Side::Right);
    w.RunFrames(5);
    const Engine::Animation* hand = nullptr;
    for (const Engine::Animation* part : w.world.FindObjectsOfType<Engine::Animation>())
        if (part->gameObject().name == "Hand" && part->gameObject().activeInHierarchy())
            hand = part;
    ASSERT_TRUE(hand);
    // The drag went to the right, for which the hand is expected at 90.
    EXPECT_EQ(hand->transform().localRotation, 90) << "turned the way of the swap";
    ASSERT_TRUE(w.RunUntil([] { return Page() == "Field"; }, 600));
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(GameWorld::ChipAt({1, 3}), a);
    EXPECT_EQ(GameWorld::ChipAt({0, 3}), b);
    EXPECT_EQ(Session().movesCount, moves);
    EXPECT_EQ(Session().swapEvent, swaps);
    EXPECT_EQ(Profile().GetItemCount("hand"), 0);

    // Swapping is the player's again, and a swap costs its move.
    w.Drag({1, 1}, Side::Right);
    ASSERT_TRUE(w.RunUntilStill());
    // This drag brings the 1 from (1, 1) between the 1s at (2, 2) and (2, 0), so it is a real move
    // and the count falls by one.
    EXPECT_EQ(Session().movesCount, moves - 1);
}

TEST_F(Boosters, ADragDuringTheHandsPauseIsNoSwapAndTheHandStillSwapsItsPair) {
    Start(SmallLevel());
    Profile().SetItemCount("hand", 1);
    Press("BoosterList/Hand");
    w.RunSeconds(0.3);
    const std::int32_t moves = Session().movesCount;
    const Chip* a = GameWorld::ChipAt({0, 3});
    const Chip* b = GameWorld::ChipAt({1, 3});
    // The chip that the second drag tries to move. Had that swap gone through, a column of three
    // 1s would have been cleared, so finding this same chip in its cell shows the drag was
    // ignored.
    const Chip* c = GameWorld::ChipAt({1, 1});
    w.Drag({0, 3}, Side::Right);
    // While the hand shows itself: the board's one real move, which makes a line.
    w.Drag({1, 1}, Side::Right);
    ASSERT_TRUE(w.RunUntil([] { return Page() == "Field"; }, 600));
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(GameWorld::ChipAt({1, 3}), a) << "the hand swapped its own pair";
    EXPECT_EQ(GameWorld::ChipAt({0, 3}), b);
    EXPECT_EQ(GameWorld::ChipAt({1, 1}), c) << "the drag in its pause went nowhere";
    EXPECT_EQ(Session().movesCount, moves);
    EXPECT_EQ(Profile().GetItemCount("hand"), 0);
}

TEST_F(Boosters, TwoQuickShakerClicksShuffleOnceAndSpendOneShaker) {
    Start(SmallLevel());
    Profile().SetItemCount("shaker", 3);
    // Shuffles are counted by watching the session's isPlaying after each press and each frame.
    int shuffles = 0;
    bool wasPlaying = true;
    // A shuffle holds the session still while it rearranges the board.
    const auto count = [&] {
        const bool playing = Session().isPlaying;
        // Only the change from playing to not playing counts, so a hold that lasts many frames is
        // one shuffle, and a second hold after play resumes would be another.
        if (wasPlaying && !playing)
            ++shuffles;
        wasPlaying = playing;
    };
    Press("BoosterList/Shaker");
    count();
    // No frame is run by the test between the two clicks, so the second falls as close to the
    // first as it can.
    Press("BoosterList/Shaker");
    // The check for zero shuffles keeps the loop going until a first hold has been seen, even if
    // busy is not set; the cap of 600 frames ends it if none ever comes.
    for (int i = 0; i < 600 && (BoosterShake::busy || shuffles == 0); ++i) {
        w.RunFrames(1);
        count();
    }
    EXPECT_FALSE(BoosterShake::busy);
    EXPECT_EQ(shuffles, 1);
    // Two clicks, one shaker: 3 - 1 = 2.
    EXPECT_EQ(Profile().GetItemCount("shaker"), 2);
}

TEST_F(Boosters, ATimeLevelsBarOffersOnlyTheBoostersForTime) {
    Start(SmallLevel({{"limitation", "Time"}, {"limit", 60}}));
    std::string error;
    for (const char* name : {"BoosterList/Finger", "BoosterList/Spoon", "BoosterList/Shaker"})
        EXPECT_TRUE(Lab::ButtonPress::Find(w.world, name, error)) << error;
    EXPECT_FALSE(Lab::ButtonPress::Find(w.world, "BoosterList/Hand", error)) << "a saved move means nothing";

    // The three close up, evenly spaced and centred: no gap where the hand was.
    std::vector<float> x;
    for (const char* name : {"Finger", "Spoon", "Shaker"}) {
        Engine::Transform* button =
            UIAssistant::main->transform().Find("Canvas/BoosterBar/BoosterList/" + std::string(name));
        ASSERT_NE(button, nullptr) << name;
        x.push_back(button->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition.x);
    }
    // Equal gaps show that no place was left for the missing button; the two checks after it rule
    // out buttons piled on one spot and a row shifted to one side.
    EXPECT_NEAR(x[1] - x[0], x[2] - x[1], 0.01f);
    EXPECT_GT(x[1] - x[0], 100) << "apart by the authored spacing";
    EXPECT_NEAR((x[0] + x[2]) / 2, 0, 0.01f) << "centred on the bar, as the four are authored";

    // Turned to landscape the bar is a column, and the three close up down it; turned back, along the row.
    const auto places = [] {
        std::vector<Engine::Vector2> at;
        for (const char* name : {"Finger", "Spoon", "Shaker"})
            at.push_back(UIAssistant::main->transform()
                             .Find("Canvas/BoosterBar/BoosterList/" + std::string(name))
                             ->gameObject()
                             .GetComponent<Engine::RectTransform>()
                             ->anchoredPosition);
        return at;
    };
    w.world.input().Push(Engine::InputEvent::Resize(1920, 1080));
    w.RunFrames(2);
    std::vector<Engine::Vector2> column = places();
    // One shared x makes it a column. Below, y is larger further up, so subtracting the next
    // button's y gives a positive gap.
    EXPECT_EQ(column[0].x, column[1].x);
    EXPECT_EQ(column[1].x, column[2].x);
    EXPECT_NEAR(column[0].y - column[1].y, column[1].y - column[2].y, 0.01f);
    EXPECT_GT(column[0].y - column[1].y, 100) << "top to bottom, apart by the drawn spacing";
    EXPECT_NEAR((column[0].y + column[2].y) / 2, 0, 0.01f) << "centred where the four are";
    w.world.input().Push(Engine::InputEvent::Resize(1080, 1920));
    w.RunFrames(2);
    std::vector<Engine::Vector2> row = places();
    // The row must come back to where it stood before the turn, not merely be evenly spaced again.
    EXPECT_NEAR(row[0].x, x[0], 0.01f);
    EXPECT_NEAR(row[2].x, x[2], 0.01f);
    EXPECT_EQ(row[0].y, row[2].y);
}

} // namespace
