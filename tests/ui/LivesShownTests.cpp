// Lives as the player sees them: on the map with the time to the next one, in what leaving a level costs,
// and on the no-lives pop-up once lives were bought from it.
#include "boosters/SUBoosterButton.h"
#include "core/Level.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "support/GameWorld.h"
#include "ui/LocalizationAssistant.h"
#include "ui/UIAssistant.h"

#include <gtest/gtest.h>

using namespace Zelk;
using Testing::GameWorld;

namespace {

UserProfile& Profile() {
    return *ProfileAssistant::main->local_profile;
}

// Each test sets lives and the next life's time straight on the profile, lets the world run, and
// reads the labels back. Labels are redrawn as frames pass, so a check needs some running time
// after a change.
struct LivesShown : ::testing::Test {
    GameWorld w;

    // The text of a label the player can see, or "(hidden)".
    std::string Shown(const std::string& path) const {
        Engine::Transform* found = UIAssistant::main->transform().Find("Canvas/" + path);
        EXPECT_NE(found, nullptr) << path;
        if (!found || !found->gameObject().activeInHierarchy())
            return "(hidden)";
        return found->gameObject().GetComponent<Engine::Text>()->text;
    }
    void Press(const std::string& name) {
        std::string error;
        ASSERT_TRUE(w.Press(name, error)) << error;
        w.RunFrames(2);
    }
    // Waits for the page instead of a fixed time, as panel clips and loading lie between. On
    // failure it names the page the game stayed on, and ends only this helper, not the test.
    void WaitForPage(const std::string& page) {
        ASSERT_TRUE(w.RunUntil([&] { return UIAssistant::main->currentPage == page; }, 900))
            << "still on " << UIAssistant::main->currentPage;
    }
};

TEST_F(LivesShown, TheMapShowsTheLivesAndTheTimeToTheNextLifeOrFull) {
    UIAssistant::main->ShowPage("LevelList");
    w.RunSeconds(0.5);
    EXPECT_EQ(Shown("MapBar/Lives/Life/Count"), "5");
    EXPECT_EQ(Shown("MapBar/Lives/Timer"), "Full");

    Profile().SetItemCount("life", 2);
    Profile().next_life_time = Engine::DateTime::Now() + Engine::TimeSpan::FromMinutes(10);
    // The counts were changed behind the interface's back, so the counters are told to redraw.
    ItemCounter::RefreshAll();
    w.RunSeconds(1.5);
    EXPECT_EQ(Shown("MapBar/Lives/Life/Count"), "2");
    // Ten minutes less the 1.5 seconds run leave 598.5 seconds, and the fraction is cut off:
    // 09:58.
    EXPECT_EQ(Shown("MapBar/Lives/Timer"), "09:58") << "the timer runs on the map";
}

// The level pop-up and the level's bar show the lives too, and follow the life clock while they are on.
TEST_F(LivesShown, TheLevelPopUpAndTheLevelShowTheLivesAsTheClockBringsThem) {
    // Gives the moment that many seconds from now. The cast to whole ticks comes after the
    // multiplication, so fractions of a second are kept.
    const auto soon = [](double seconds) {
        return Engine::DateTime::Now() +
               Engine::TimeSpan{static_cast<std::int64_t>(
                   seconds * static_cast<double>(Engine::TimeSpan::TicksPerSecond))};
    };
    Profile().SetItemCount("life", 3);
    // 570 seconds are nine and a half minutes, far enough from a full minute that the "09:"
    // checked below holds however many frames the pop-up takes to open.
    Profile().next_life_time = soon(570);
    Level::LoadLevel(1);
    WaitForPage("LevelSelectedPopup");
    w.RunSeconds(0.5);
    EXPECT_EQ(Shown("LevelSelectedPopup/Lives/Life/Count"), "3");
    EXPECT_EQ(Shown("LevelSelectedPopup/Lives/Timer").substr(0, 3), "09:");

    Profile().next_life_time = soon(1);
    w.RunSeconds(2);
    EXPECT_EQ(Shown("LevelSelectedPopup/Lives/Life/Count"), "4") << "a life came while the pop-up was open";
    // With the fourth life given, the wait for the fifth starts anew at just under thirty minutes.
    // The seconds are left out of the check, as they depend on the frame that brought the life.
    EXPECT_EQ(Shown("LevelSelectedPopup/Lives/Timer").substr(0, 3), "29:") << "the next one is due";

    Press("LevelSelectedPopup/Play");
    WaitForPage("Field");
    w.RunSeconds(0.5);
    // Four lives less the one taken at the start of the level.
    EXPECT_EQ(Shown("BoosterBar/Lives/Life/Count"), "3") << "the level took one";
    Profile().next_life_time = soon(1);
    w.RunSeconds(2);
    EXPECT_EQ(Shown("BoosterBar/Lives/Life/Count"), "4");
    Profile().next_life_time = soon(1);
    w.RunSeconds(2);
    EXPECT_EQ(Shown("BoosterBar/Lives/Life/Count"), "5");
    // The fifth life reaches the limit, so the timer gives way to the word.
    EXPECT_EQ(Shown("BoosterBar/Lives/Timer"), "Full");
}

TEST_F(LivesShown, QuitFromPauseSaysWhatItCostsBeforeLeaving) {
    struct Case {
        std::vector<std::string> equipped;
        std::string cost;
    };
    for (const Case& c : {Case{{}, "Leaving now loses the life this level took."},
                          Case{{"rainbow", "bombs"},
                               "Leaving now loses the life this level took and the start-up "
                               "boosters spent on it: Rainbow, Bombs."}}) {
        // Both cases run in the same world and each costs a life, so lives and boosters are set
        // again to start them alike.
        Profile().SetItemCount("life", 5);
        Profile().SetItemCount("rainbow", 1);
        Profile().SetItemCount("bombs", 1);
        // The bag must be filled before the level starts, as starting it is what spends the
        // boosters. The pop-up then names them in the bag's order.
        SUBoosterButton::bag = c.equipped;
        ASSERT_TRUE(
            w.PlayLevel(GameWorld::Level({"......", "......", "......", "......"}, {{"colorCount", 6}})));
        Press("PauseButton/Pause");
        Press("Pause/Quit");
        WaitForPage("QuitConfirm");
        EXPECT_EQ(Shown("QuitConfirm/Cost"), c.cost);
        EXPECT_TRUE(SessionAssistant::main->isPlaying) << "asking leaves the level as it is";

        Press("QuitConfirm/Back");
        WaitForPage("Pause");
        EXPECT_TRUE(SessionAssistant::main->isPlaying);
        Press("Pause/Quit");
        WaitForPage("QuitConfirm");
        Press("QuitConfirm/Quit");
        WaitForPage("LevelList");
        EXPECT_FALSE(SessionAssistant::main->isPlaying);
        // Five less the one taken at the start: quitting loses that life but takes no second one.
        EXPECT_EQ(Profile().GetItemCount("life"), 4);
    }
}

TEST_F(LivesShown, TheNoLivesPopUpOffersTheLevelOnceLivesAreBoughtFromIt) {
    // Without a life, choosing the level leads to the no-lives pop-up instead of the level's own.
    Profile().SetItemCount("life", 0);
    Profile().SetItemCount("seed", 1000);
    Level::LoadLevel(1);
    WaitForPage("NotEnoughLifes");
    w.RunSeconds(0.5);
    EXPECT_EQ(Shown("NotEnoughLifes/Waiting/Title"), "No lives left");
    // The pop-up has two faces, Waiting and Ready, and the lives owned decide which is on.
    EXPECT_EQ(Shown("NotEnoughLifes/Ready/Title"), "(hidden)");

    Press("Waiting/Store");
    WaitForPage("Store");
    Press("Offer_life/Buy");
    // The offer brings three lives to a player who had none. An ASSERT, because the text checked
    // below names that number.
    ASSERT_EQ(Profile().GetItemCount("life"), 3);
    Press("Store/Close");
    WaitForPage("NotEnoughLifes");
    w.RunSeconds(0.5);
    EXPECT_EQ(Shown("NotEnoughLifes/Waiting/Life/Timer"), "(hidden)") << "no timer with three lives owned";
    EXPECT_EQ(Shown("NotEnoughLifes/Ready/Body"), "You have 3 lives now: play the level.");
    // The level chosen before the purchase is still the one to play, so this leads straight to its
    // pop-up without a way back over the map.
    Press("Ready/Play");
    WaitForPage("LevelSelectedPopup");
}

} // namespace
