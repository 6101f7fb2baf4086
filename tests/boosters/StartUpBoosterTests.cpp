// Start-up boosters on the real game: equipped on the level-start pop-up, spent when the board is built,
// and their waves spread over the level.
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "boosters/BoosterButton.h"
#include "boosters/SUBoosterButton.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "lab/BoardState.h"
#include "lab/ButtonPress.h"
#include "powerups/Ladybird.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;
using Testing::GameWorld;

namespace {

UserProfile& Profile() {
    return *ProfileAssistant::main->local_profile;
}
SessionAssistant& Session() {
    return *SessionAssistant::main;
}

int CountOf(const std::string& type) {
    int n = 0;
    for (const auto& [coord, slot] : Slot::all)
        if (slot && slot->chip() && slot->chip()->chipType == type)
            ++n;
    return n;
}

// Wide enough that new power-ups always find plain chips, and no match of its own: the session's routines
// are off, so only the boosters change the board.
LevelProfile QuietLevel(nlohmann::json record = nlohmann::json::object()) {
    record["colorCount"] = 6;
    if (!record.contains("limit"))
        record["limit"] = 20;
    return GameWorld::Level({"......", "......", "......", "......", "......", "......"}, record);
}

TEST(StartUpBoosters, BombsOnATwentyMoveLevelComeInPairsAtTwentyFourteenNineAndFourMovesLeft) {
    GameWorld w;
    Profile().SetItemCount("bombs", 2);
    SUBoosterButton::bag = {"bombs"};
    ASSERT_TRUE(w.PlayLevel(QuietLevel()));
    EXPECT_EQ(Profile().GetItemCount("bombs"), 1) << "spent once when the board is built";
    EXPECT_TRUE(SUBoosterButton::bag.empty());

    // The detection loop would set the bombs off when they land in a line; moves are spent by hand here,
    // and each count is read after the board has had time for a wave.
    std::vector<int> pairsAt;
    int pairs = 0;
    for (int moves = 20; moves >= 1; --moves) {
        Session().movesCount = moves;
        w.RunSeconds(1.5);
        const int now = std::min(CountOf("SimpleBomb"), CountOf("CrossBomb"));
        if (now > pairs)
            pairsAt.push_back(moves);
        pairs = now;
    }
    EXPECT_EQ(pairsAt, (std::vector<int>{20, 14, 9, 4}));
    EXPECT_EQ(pairs, 4);
}

TEST(StartUpBoosters, LadybirdsOnATimeLevelComeEveryTenthOfTheTime) {
    GameWorld w;
    Profile().SetItemCount("ladybird", 1);
    SUBoosterButton::bag = {"ladybird"};
    ASSERT_TRUE(w.PlayLevel(QuietLevel({{"limitation", "Time"}, {"limit", 100}})));
    // The level's own clock runs; the whole seconds left when each ladybird comes in. A ladybird that has
    // landed is freed, so the ones seen are held by reference, not by address.
    std::vector<int> at;
    std::vector<Engine::Ref<Ladybird>> seen;
    while (Session().timeLeft > 1) {
        w.RunFrames(1);
        for (Ladybird* bird : w.world.FindObjectsOfType<Ladybird>())
            if (std::none_of(seen.begin(), seen.end(), [bird](const auto& r) { return r.get() == bird; })) {
                seen.emplace_back(bird);
                at.push_back(static_cast<int>(Session().timeLeft));
            }
    }
    // The first at once (within the first second, once the board is idle); the next as soon as less than
    // 9/10, 8/10, ... of the time is left.
    ASSERT_EQ(at.size(), 10u);
    EXPECT_GE(at.front(), 99);
    EXPECT_EQ(std::vector<int>(at.begin() + 1, at.end()),
              (std::vector<int>{89, 79, 69, 59, 49, 39, 29, 19, 9}));
    EXPECT_EQ(Profile().GetItemCount("ladybird"), 0);
}

// A flight keeps the board busy for seconds; waves that came due meanwhile all fly at the next idle moment.
TEST(StartUpBoosters, LadybirdsOwedWhileTheBoardWasBusyAllFlyAtTheFirstIdleMoment) {
    GameWorld w;
    Profile().SetItemCount("ladybird", 1);
    SUBoosterButton::bag = {"ladybird"};
    ASSERT_TRUE(w.PlayLevel(QuietLevel({{"limitation", "Time"}, {"limit", 20}})));
    std::vector<Engine::Ref<Ladybird>> seen;
    const auto count = [&] {
        for (Ladybird* bird : w.world.FindObjectsOfType<Ladybird>())
            if (std::none_of(seen.begin(), seen.end(), [bird](const auto& r) { return r.get() == bird; }))
                seen.emplace_back(bird);
        return seen.size();
    };
    ASSERT_TRUE(w.RunUntil([&] { return count() == 1; }, 120)) << "the first at once";
    ASSERT_TRUE(w.RunUntilStill());
    // Held busy, as long flights would hold it, while half the time runs out. Any chip will do: which cells
    // the first flight left empty (nothing refills this board) depends on the draws.
    Engine::Ref<Chip> held;
    for (const auto& [coord, slot] : Slot::all)
        if (!held && slot && slot->chip())
            held = slot->chip();
    ASSERT_TRUE(held);
    held->SetBusy(true);
    w.RunUntil([] { return Session().timeLeft <= 10; }, 60 * 20);
    count();
    ASSERT_EQ(seen.size(), 1u);
    held->SetBusy(false);
    w.RunSeconds(0.6);
    // Four more tenths have run out: waves two to five are owed, and none waits for another's flight.
    EXPECT_EQ(count(), 5u);
}

// The start-up booster makes its heart without a board event; a mix right after must not lose the partner.
TEST(StartUpBoosters, TheRainbowBoostersHeartMixesWithTheFirstPowerUpSwappedOntoIt) {
    GameWorld w;
    Profile().SetItemCount("rainbow", 1);
    SUBoosterButton::bag = {"rainbow"};
    ASSERT_TRUE(w.PlayLevel(QuietLevel()));
    ASSERT_TRUE(w.RunUntil([] { return CountOf("RainbowHeart") == 1; }, 300));
    Chip* heart = nullptr;
    for (const auto& [coord, slot] : Slot::all)
        if (slot && slot->chip() && slot->chip()->chipType == "RainbowHeart")
            heart = slot->chip();
    ASSERT_NE(heart, nullptr);
    const int2 at = heart->slot->coord;
    const int2 beside = at + int2(at.x > 0 ? -1 : 1, 0);
    // A bomb made in the same event beside it, and dragged onto it.
    const Engine::Ref<Chip> bomb = FieldAssistant::main->AddPowerup(beside, "SimpleBomb");
    ASSERT_TRUE(bomb);
    const Engine::Ref<Chip> mixed = heart;
    w.Drag(beside, at.x > beside.x ? Side::Right : Side::Left);
    ASSERT_TRUE(w.RunUntil([&] { return !mixed; }, 600)) << "the heart's mix went ahead";
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_THAT(Lab::BoardState::CheckInvariants(), ::testing::IsEmpty());
}

TEST(StartUpBoosters, AnEquippedBoosterIsSpentOnceAndNotAgainWhenTheLevelIsRestarted) {
    GameWorld w;
    Profile().SetItemCount("rainbow", 3);
    SUBoosterButton::bag = {"rainbow"};
    ASSERT_TRUE(w.PlayLevel(QuietLevel()));
    ASSERT_TRUE(w.RunUntil([] { return CountOf("RainbowHeart") == 1; }, 300));
    EXPECT_EQ(Profile().GetItemCount("rainbow"), 2);
    Session().RestartLevel();
    ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->currentPage == "LevelSelectedPopup"; }, 600));
    std::string error;
    ASSERT_TRUE(w.Press("Play", error)) << error;
    ASSERT_TRUE(w.RunUntilBuilt());
    w.RunSeconds(2);
    EXPECT_EQ(CountOf("RainbowHeart"), 0);
    EXPECT_EQ(Profile().GetItemCount("rainbow"), 2);
}

// The toggles on the level-start pop-up, pressed as a player would.
class Toggles : public ::testing::Test {
protected:
    void Choose(int level) {
        Profile().current_level = 7;
        Level::LoadLevel(level);
        ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->currentPage == "LevelSelectedPopup"; }, 600));
        // A level's first-time hints lie over the toggles: put away as a player would.
        std::string error;
        for (int i = 0; i < 10 && w.Press("HintCard/Next", error); ++i)
            w.RunFrames(2);
    }
    bool Press(const std::string& name) {
        std::string error;
        const bool pressed = w.Press(name, error);
        w.RunFrames(2);
        return pressed;
    }
    GameWorld w;
};

TEST_F(Toggles, AnOwnedBoosterIsEquippedAndUnequippedAndAMissingOneOpensTheStore) {
    Profile().SetItemCount("bombs", 1);
    Profile().SetItemCount("rainbow", 0);
    Choose(5);
    std::string shown;
    for (const Engine::Text* text : w.world.FindObjectsOfType<Engine::Text>())
        if (text->gameObject().activeInHierarchy() &&
            Lab::ButtonPress::PathOf(text->gameObject()).find("StartRainbow/") != std::string::npos)
            shown += text->text;
    EXPECT_EQ(shown, "+") << "none owned";
    ASSERT_TRUE(Press("StartBombs"));
    EXPECT_EQ(SUBoosterButton::bag, (std::vector<std::string>{"bombs"}));
    ASSERT_TRUE(Press("StartBombs"));
    EXPECT_TRUE(SUBoosterButton::bag.empty());

    ASSERT_TRUE(Press("StartRainbow"));
    EXPECT_TRUE(SUBoosterButton::bag.empty());
    EXPECT_EQ(UIAssistant::main->currentPage, "Store");
    EXPECT_EQ(BoosterButton::boosterSelectedId, "rainbow");
}

TEST_F(Toggles, BeforeLevelFiveAStartUpBoosterIsLockedAndUnequipped) {
    Profile().SetItemCount("bombs", 1);
    SUBoosterButton::bag = {"bombs"};
    Choose(4);
    EXPECT_TRUE(SUBoosterButton::bag.empty()) << "unequipped";
    EXPECT_FALSE(Press("StartBombs")) << "cannot be pressed";
    const auto images = w.world.FindObjectsOfType<Engine::Image>();
    bool lockedShown = false;
    for (const Engine::Image* image : images)
        if (image->gameObject().name == "Icon" && image->sprite == "BoosterLocked")
            lockedShown = true;
    EXPECT_TRUE(lockedShown);
}

} // namespace
