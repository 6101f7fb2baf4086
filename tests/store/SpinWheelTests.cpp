// The spin wheel on the shipped content: what a spin costs, when the free spin comes back, the weighted
// draw, a whole spin from the spin button to the reward page, and how a reward is described.
#include "core/ProjectParameters.h"
#include "core/SpinWheelReward.h"
#include "engine/Button.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "store/SpinWheel.h"
#include "support/GameWorld.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;
using Engine::DateTime;
using Engine::DateTimeKind;
using Testing::GameWorld;
using Testing::GameWorldOptions;

namespace {

// Looked up anew on each call, so a test that builds one world after another reaches the current
// profile.
UserProfile& profile() {
    return *ProfileAssistant::main->local_profile;
}

DateTime At(const char* text) {
    return DateTime::Parse(text, DateTimeKind::Local).value();
}

// Waits for the page animation to end before handing out the component. The check is EXPECT
// because ASSERT cannot be used in a function that returns a value. The reference belongs to the
// world's scene, so use it only while `w` lives.
SpinWheel& OpenWheel(GameWorld& w) {
    UIAssistant::main->ShowPage("SpinWheel");
    EXPECT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));
    return *UIAssistant::main->FindPanel("SpinWheel")->gameObject().GetComponent<SpinWheel>();
}

// A failed ASSERT here leaves only this helper; the calling test goes on with its next line.
void Press(GameWorld& w, const std::string& name) {
    std::string error;
    ASSERT_TRUE(w.Press(name, error)) << error;
}

bool Shown(const Engine::Ref<Engine::Button>& button) {
    return button && button->gameObject().activeInHierarchy();
}

// A frame here lasts twice the default 1/60 s, so a whole spin needs half as many steps.
GameWorldOptions Quick(std::uint64_t seed = 1) {
    GameWorldOptions options;
    options.seed = seed;
    options.frameTime = 1.0 / 30.0;
    return options;
}

} // namespace

TEST(SpinWheel, TheFreeSpinComesBackAtTheRewardHourAfterItWasTaken) {
    struct Case {
        const char* taken;
        const char* renews;
    };
    // Taken at 09:30, the spin is back the same day at 10:00, half an hour later; taken at 10:30
    // or 23:00, it is back at 10:00 the next day.
    for (const Case& c : {Case{"2026-03-10T09:30:00", "2026-03-10T10:00:00"},
                          Case{"2026-03-10T10:30:00", "2026-03-11T10:00:00"},
                          Case{"2026-03-10T23:00:00", "2026-03-11T10:00:00"}}) {
        SCOPED_TRACE(c.taken);
        GameWorldOptions options;
        options.now = At(c.taken);
        GameWorld w(options);
        // The expected moments in the table hold only for a reward hour of 10.
        ASSERT_EQ(ProjectParameters::main->dailyreward_hour, 10);
        // The field holds the moment from which the spin is free. This one lies before all three
        // cases, so the free spin is ready and the three tickets must stay untouched.
        profile().daily_raward = At("2026-03-09T10:00:00");
        profile().SetItemCount("spin", 3);
        SpinWheel& wheel = OpenWheel(w);
        EXPECT_TRUE(wheel.freeCounter->activeSelf());
        Press(w, "SpinWheel/Spin");
        EXPECT_TRUE(wheel.Spinning());
        EXPECT_EQ(profile().daily_raward, At(c.renews));
        EXPECT_EQ(profile().GetItemCount("spin"), 3) << "the free spin costs no ticket";
        EXPECT_FALSE(wheel.freeCounter->activeSelf());
        EXPECT_TRUE(wheel.spinCounter->activeSelf()) << "the next spin costs a ticket";
    }
}

TEST(SpinWheel, WithoutTheFreeSpinATicketPaysThenSeedsThenTheStoreOpens) {
    struct Case {
        int tickets, seeds;
        int ticketsAfter, seedsAfter;
        bool turns;
    };
    // With a ticket in hand the 100 seeds stay. Without one the spin costs 30 seeds, so 30 go down
    // to 0, while 29 are one short: nothing is taken and the store opens.
    for (const Case& c : {Case{2, 100, 1, 100, true}, Case{0, 30, 0, 0, true}, Case{0, 29, 0, 29, false}}) {
        SCOPED_TRACE(testing::Message() << c.tickets << " tickets, " << c.seeds << " seeds");
        GameWorld w;
        // The free spin is an hour away, which forces the wheel to ask for payment.
        profile().daily_raward = DateTime::Now() + Engine::TimeSpan::FromHours(1);
        profile().SetItemCount("spin", c.tickets);
        profile().SetItemCount("seed", c.seeds);
        SpinWheel& wheel = OpenWheel(w);
        Press(w, "SpinWheel/Spin");
        EXPECT_EQ(profile().GetItemCount("spin"), c.ticketsAfter);
        EXPECT_EQ(profile().GetItemCount("seed"), c.seedsAfter);
        EXPECT_EQ(wheel.Spinning(), c.turns);
        EXPECT_EQ(UIAssistant::main->GetCurrentPage(), c.turns ? "SpinWheel" : "Store");
    }
}

TEST(SpinWheel, TheDrawFollowsTheWeights) {
    const std::vector<std::int32_t> even(8, 1);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(SpinWheel::ChooseSector(even, r), r);
    const std::vector<std::int32_t> onlyFirst = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SpinWheel::ChooseSector(onlyFirst, 0), 0);
    // The weights add up to 7, so the draws 0 to 6 all pass the five empty sectors and land on
    // index 5.
    const std::vector<std::int32_t> onlySixth = {0, 0, 0, 0, 0, 7, 0, 0};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(SpinWheel::ChooseSector(onlySixth, r), 5);
    // Each sector owns as many draws as its weight: 0 to 11 fall on the first, 12 to 31 on the
    // second. The sum is 88, so 87 is the highest draw and belongs to the last sector, which owns
    // 86 and 87.
    const std::vector<std::int32_t> shipped = {12, 20, 12, 12, 10, 10, 10, 2};
    EXPECT_EQ(SpinWheel::ChooseSector(shipped, 11), 0);
    EXPECT_EQ(SpinWheel::ChooseSector(shipped, 12), 1);
    EXPECT_EQ(SpinWheel::ChooseSector(shipped, 87), 7);
}

// A whole spin as a player makes it, with every weight 0 but one: that sector wins every time, the wheel
// comes to rest on it, and its reward goes into the inventory.
TEST(SpinWheel, WithWeightsAllZeroButOneEverySpinWinsThatSector) {
    // Different seeds change the random draws, and the winner must stay the same.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        GameWorld w(Quick(seed));
        for (SpinWheelReward& sector : ProjectParameters::main->spinWheelRewards)
            sector.probability = 0;
        ProjectParameters::main->spinWheelRewards[5].probability = 3;
        const std::string& won = ProjectParameters::main->spinWheelRewards[5].items.front();
        // An entry reads "id:count" or just "id"; without a colon, find gives npos and substr
        // keeps the whole text.
        const std::string item = won.substr(0, won.find(':'));
        // The first start may already have handed out items, so the test compares with this count
        // instead of a fixed number.
        const int before = profile().GetItemCount(item);
        SpinWheel& wheel = OpenWheel(w);
        Press(w, "SpinWheel/Spin");
        ASSERT_TRUE(wheel.Spinning());
        EXPECT_TRUE(wheel.locker->activeSelf());
        // The stop button comes only once the wheel turns at full speed.
        const bool stopShown = w.RunUntil([&] {
            // Checked at every poll, not just at the end: a button that shows too early fails the
            // test even if the speed is reached later.
            EXPECT_TRUE(!Shown(wheel.stopButton) || wheel.speed >= SpinWheel::kFullSpeed);
            return Shown(wheel.stopButton);
        });
        ASSERT_TRUE(stopShown);
        // Lets the wheel turn on for 20 frames, two thirds of a second, before the stop is
        // pressed.
        w.RunFrames(20);
        Press(w, "SpinWheel/Stop");
        ASSERT_TRUE(
            w.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "SpinWheelReward"; }, 5000));
        EXPECT_EQ(wheel.target, 5);
        // Eight sectors share the circle at 45 degrees each, so index 5 rests at 225.
        EXPECT_NEAR(wheel.WheelAngle(), 5 * 45.0f, 1e-3);
        EXPECT_EQ(profile().GetItemCount(item), before + 1);
        EXPECT_FALSE(wheel.locker->activeSelf());
        EXPECT_EQ(wheel.rewardIcon->sprite, ProjectParameters::main->spinWheelRewards[5].icon);
        EXPECT_FALSE(SpinWheel::lastReward.empty());
    }
}

namespace {

// Spins the opened wheel up to full speed and presses Stop.
void SpinAndStop(GameWorld& w, SpinWheel& wheel) {
    Press(w, "SpinWheel/Spin");
    ASSERT_TRUE(wheel.Spinning());
    ASSERT_TRUE(w.RunUntil([&] { return Shown(wheel.stopButton); }));
    w.RunFrames(20); // its clip shows it
    Press(w, "SpinWheel/Stop");
}

} // namespace

// After a spin and "OK" the wheel is ready for the next spin: its Spin button is there, whole, and turns
// the wheel again.
TEST(SpinWheel, AfterASpinAndOkTheWheelSpinsAgain) {
    GameWorld w(Quick());
    profile().daily_raward = DateTime::Now() + Engine::TimeSpan::FromHours(1);
    profile().SetItemCount("spin", 2);
    SpinWheel& wheel = OpenWheel(w);
    SpinAndStop(w, wheel);
    ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "SpinWheelReward"; }, 5000));
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));
    Press(w, "SpinWheelReward/Ok");
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "SpinWheel");
    ASSERT_TRUE(Shown(wheel.spinButton));
    EXPECT_EQ(wheel.spinButton->transform().localScale, Engine::Vector3::one());
    Press(w, "SpinWheel/Spin");
    EXPECT_TRUE(wheel.Spinning());
    EXPECT_EQ(profile().GetItemCount("spin"), 0) << "the second spin took the second ticket";
}

// The reward is the player's from the draw on: leaving the wheel while it slows down (the back key), or the
// game stopping then, keeps it, stored on the device.
TEST(SpinWheel, ThePaidSpinsRewardIsStoredAtTheDraw) {
    GameWorld w(Quick());
    for (SpinWheelReward& sector : ProjectParameters::main->spinWheelRewards)
        sector.probability = 0;
    ProjectParameters::main->spinWheelRewards[2] = {"BoosterBombs", {"bombs:1"}, 1};
    profile().daily_raward = DateTime::Now() + Engine::TimeSpan::FromHours(1);
    profile().SetItemCount("spin", 0);
    profile().SetItemCount("seed", 100);
    profile().SetItemCount("bombs", 0);
    SpinWheel& wheel = OpenWheel(w);
    SpinAndStop(w, wheel);
    w.RunFrames(10);
    ASSERT_TRUE(wheel.Spinning()) << "still slowing down";
    const UserProfile stored = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(stored.GetItemCount("bombs"), 1);
    EXPECT_EQ(stored.GetItemCount("seed"), 70) << "paid with seeds";
    UIAssistant::main->ShowPage("LevelList"); // what the back key's Close does
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));
    EXPECT_FALSE(wheel.Spinning());
    EXPECT_EQ(profile().GetItemCount("bombs"), 1);
}

TEST(SpinWheel, ARewardGoesIntoTheInventoryAndIsDescribedByItsItems) {
    GameWorld w;
    profile().SetItemCount("life", 2);
    profile().SetItemCount("seed", 10);
    SpinWheelReward reward{"Star", {"life:1", "seed:50"}, 1};
    EXPECT_EQ(SpinWheel::GrantReward(reward), "Life and 50 seeds");
    EXPECT_EQ(profile().GetItemCount("life"), 3);
    EXPECT_EQ(profile().GetItemCount("seed"), 60);
    // An item the catalogue does not know is still given, and named by its identifier.
    EXPECT_EQ(SpinWheel::GrantReward({"Star", {"gem:3"}, 1}), "3 × gem");
    EXPECT_EQ(profile().GetItemCount("gem"), 3);
    // Several read as a list, the last one after "and"; a kind with no plural keeps its name.
    EXPECT_EQ(SpinWheel::GrantReward({"Star", {"seed:150", "life:2", "bombs:3"}, 1}),
              "150 seeds, 2 lives and 3 × Bombs");
}
