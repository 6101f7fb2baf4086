// The service actions in the game scene: the pop-ups on returning to the level list, the rate prompt's
// answers and what they store, the store links and quitting.
#include "core/ProjectParameters.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "progression/ProfileAssistant.h"
#include "support/GameWorld.h"
#include "support/TempFolder.h"
#include "ui/CPanel.h"
#include "ui/ServiceAssistant.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Zelk;
using Testing::GameWorld;
using Testing::GameWorldOptions;

namespace {

// Checks the service actions in a full game scene: the pop-ups that may follow a return to the
// level list, what the rate prompt's answers store, the store links and quitting. The pop-up tests
// switch the service on, set up the profile, return to the level list and count the pages shown.
// Flags on the service limit an offer to one run, while the rate answer is kept in the store file,
// so its test builds two worlds on one file.
UserProfile& profile() {
    return *ProfileAssistant::main->local_profile;
}

int Count(const GameWorld& w, const std::string& page) {
    return static_cast<int>(std::count(w.shownPages().begin(), w.shownPages().end(), page));
}

// Away to the store and back to the level list, then long enough for a pop-up to come.
void ReturnToTheLevelList(GameWorld& w) {
    // Without true, clips started by the first change could cause the second to be dropped, and
    // there would be no return to the list.
    UIAssistant::main->ShowPage("Store", true);
    UIAssistant::main->ShowPage("LevelList", true);
    // Five frames outlast the pop-up's wait; the run after that lets its clips finish, so the next
    // return is not refused.
    w.RunFrames(5);
    w.RunUntil([] { return CPanel::uiAnimation == 0; });
}

// Puts the next daily reward five hours ahead, so the wheel does not come up where the rate prompt
// is being counted.
void NoDailyReward() {
    profile().daily_raward = Engine::DateTime::Now() + Engine::TimeSpan::FromHours(5);
}

} // namespace

TEST(ServiceActions, ThePopupsWaitForTheSettingAndOfferTheDailyWheelOncePerRun) {
    GameWorld w;
    ServiceAssistant& service = *ServiceAssistant::main;
    ASSERT_TRUE(ProfileAssistant::main->DailyRewardAvailable());
    EXPECT_FALSE(service.enabled()) << "off unless the game scene switches it on";
    ReturnToTheLevelList(w);
    EXPECT_EQ(Count(w, "SpinWheel"), 0);

    service.SetEnabled(true);
    // A page change away from the level list before the pop-up's wait is over cancels it.
    UIAssistant::main->ShowPage("LevelList", true);
    // Leaves before any frame has run, so the wait begun by the level list is still open when it
    // is cancelled.
    UIAssistant::main->ShowPage("Store", true);
    w.RunFrames(5);
    EXPECT_EQ(Count(w, "SpinWheel"), 0);
    // The flag is set by showing the wheel, not by starting the wait, so a cancelled wait does not
    // use up the run's one offer.
    EXPECT_FALSE(service.daily_reward_showed);

    ReturnToTheLevelList(w);
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "SpinWheel");
    ReturnToTheLevelList(w);
    EXPECT_EQ(Count(w, "SpinWheel"), 1) << "once a run, even though the reward was not taken";
}

TEST(ServiceActions, TheRatePromptComesFromLevelTenOnAboutThreeReturnsInTen) {
    // The two sides of the border: level 9 must never be asked, level 10 may be.
    for (const int level : {9, 10}) {
        SCOPED_TRACE(level);
        GameWorld w;
        ServiceAssistant::main->SetEnabled(true);
        NoDailyReward();
        profile().current_level = level;
        for (int i = 0; i < 40; ++i)
            ReturnToTheLevelList(w);
        const int offered = Count(w, "RateIt");
        if (level == 9) {
            EXPECT_EQ(offered, 0);
        } else {
            // Three in ten of 40 returns makes about 12 prompts. The bounds of 5 and 22 leave room
            // for chance, yet still catch a prompt that comes almost never or on every return. The
            // prompt is not answered here, so it can come back many times.
            EXPECT_GE(offered, 5);
            EXPECT_LE(offered, 22);
        }
    }
}

TEST(ServiceActions, TheRateAnswersDecideWhetherThePromptComesBack) {
    struct Case {
        const char* button; // on the rate prompt
        bool opensTheStorePage;
        bool nextRunAsksAgain;
    };
    // Rate opens the store page and ends the asking, Later keeps it open for the next run, and
    // NoThanks ends it without opening anything.
    for (const Case& c : {Case{"RateIt/Rate", true, false}, Case{"RateIt/Later", false, true},
                          Case{"RateIt/NoThanks", false, false}}) {
        SCOPED_TRACE(c.button);
        Testing::TempFolder folder;
        GameWorldOptions options;
        // Both worlds use this file. The inner block destroys the first world before the second
        // one opens it, and the folder, declared before both, outlives them.
        options.storeFile = folder.path() / "store.db";
        {
            GameWorld w(options);
            ServiceAssistant& service = *ServiceAssistant::main;
            EXPECT_FALSE(service.rate_it_showed);
            UIAssistant::main->ShowPage("RateIt");
            std::string error;
            ASSERT_TRUE(w.Press(c.button, error)) << error;
            EXPECT_TRUE(service.rate_it_showed) << "not again in this run";
            EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "LevelList");
            const std::vector<std::string>& opened = w.world.app().openedUrls;
            EXPECT_EQ(opened.size(), c.opensTheStorePage ? 1u : 0u);
            if (c.opensTheStorePage && !opened.empty()) {
                EXPECT_EQ(opened.front(), service.webLink);
            }
        }
        GameWorld w(options);
        // A new run starts with the flag already set when the stored answer was final, which keeps
        // the prompt away. After Later it starts unset.
        EXPECT_EQ(ServiceAssistant::main->rate_it_showed, !c.nextRunAsksAgain);
    }
}

TEST(ServiceActions, StoreLinksQuitAndTheNewVersion) {
    GameWorld w;
    ServiceAssistant& service = *ServiceAssistant::main;
    ProjectParameters::main->ios_AppID = "123456";
    using P = ServiceAssistant::Platform;
    EXPECT_EQ(ServiceAssistant::GetAppLink(P::IPhonePlayer, true),
              "itms-apps://itunes.apple.com/app/id123456");
    EXPECT_EQ(ServiceAssistant::GetAppLink(P::Android, true),
              "market://details?id=" + service.androidPackage);
    EXPECT_EQ(ServiceAssistant::GetAppLink(P::Other, true), service.webLink);
    EXPECT_TRUE(Engine::Application::IsWebAddress(service.webLink));
    // An empty identifier must give an empty link, not an address with nothing after "id".
    ProjectParameters::main->ios_AppID.clear();
    EXPECT_EQ(ServiceAssistant::GetAppLink(P::IPhonePlayer, true), "") << "no link without the identifier";

    service.DownloadUpdate();
    ASSERT_EQ(w.world.app().openedUrls.size(), 1u);
    EXPECT_EQ(w.world.app().openedUrls.front(), service.webLink);
    EXPECT_FALSE(w.world.app().quitRequested);
    // Quitting only records the request in the test's application, so the process runs on and the
    // flag can be read.
    service.Quit();
    EXPECT_TRUE(w.world.app().quitRequested);
}
