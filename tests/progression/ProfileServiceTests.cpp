// The profile service in the game scene: reading at start, saving on pages, the first start, the life
// clock, the daily reward and the debug actions.
#include "board/Slot.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/DateTime.h"
#include "lab/ButtonPress.h"
#include "progression/LevelButton.h"
#include "progression/LevelMap.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "support/TempFolder.h"
#include "ui/DinaLabel.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Testing::GameWorld;
using Testing::GameWorldOptions;

namespace {

UserProfile& profile() {
    return *ProfileAssistant::main->local_profile;
}

DateTime At(const char* text) {
    return DateTime::Parse(text, DateTimeKind::Local).value();
}

// What the shipped game scene hands out on a first start.
const UserProfileUtils::Items kFirstStartItems{{"seed", 100}, {"spin", 1},    {"finger", 1},
                                               {"spoon", 1},  {"hand", 1},    {"shaker", 1},
                                               {"bombs", 1},  {"rainbow", 1}, {"ladybird", 1}};

TEST(LifeClock, AddsOneLifePerWholePeriodUpToTheLimit) {
    struct Case {
        const char* name;
        int lives;
        TimeSpan due; // next_life_time relative to now
        int expectedLives;
        TimeSpan expectedDue; // relative to the moment the case was set up
    };
    const TimeSpan fullAgain = TimeSpan::FromMinutes(30);
    for (const Case& c : {
             Case{"two periods gone, the remainder kept", 2, TimeSpan::FromMinutes(-50), 4,
                  TimeSpan::FromMinutes(10)},
             Case{"more gone than fits: full, one period from now", 4, TimeSpan::FromMinutes(-70), 5,
                  fullAgain},
             Case{"bought above the limit", 7, TimeSpan::FromMinutes(-70), 7, fullAgain},
             Case{"not due yet", 3, TimeSpan::FromMinutes(5), 3, TimeSpan::FromMinutes(5)},
             Case{"the clock was set back: nothing until it catches up", 1, TimeSpan::FromHours(26), 1,
                  TimeSpan::FromHours(26)},
             // Two million periods are due at once, without a pass per life.
             Case{"a damaged count far below zero", -2'000'000'000, TimeSpan::FromHours(-1'000'000),
                  -2'000'000'000 + 2'000'001, TimeSpan::FromMinutes(30)},
         }) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        const DateTime set = DateTime::Now();
        profile().SetItemCount("life", c.lives);
        profile().next_life_time = set + c.due;
        w.RunSeconds(1.1); // one pass of the clock
        EXPECT_EQ(profile().GetItemCount("life"), c.expectedLives);
        const TimeSpan off = profile().next_life_time - (set + c.expectedDue);
        EXPECT_GE(off.ticks, 0);
        EXPECT_LE(off.ticks, TimeSpan::FromSeconds(2).ticks);
    }
}

TEST(LifeClock, ALifeSpentComesBackOnePeriodLaterAndTheClockStopsWithGameTime) {
    GameWorld w;
    ASSERT_EQ(profile().GetItemCount("life"), 5);
    const DateTime started = DateTime::Now();
    w.StartLevel(GameWorld::Level({"...."}, {{"board", {{"chips", {"1121"}}}}, {"colorCount", 3}}));
    ASSERT_TRUE(w.RunUntilBuilt());
    EXPECT_EQ(profile().GetItemCount("life"), 4);
    w.RunSeconds(2);
    // While full, the clock keeps the next life a period ahead at every pass (once a second).
    const TimeSpan wait = profile().next_life_time - started;
    EXPECT_GE(wait, TimeSpan::FromMinutes(30) - TimeSpan::FromSeconds(1));
    EXPECT_LE(wait, TimeSpan::FromMinutes(30) + TimeSpan::FromSeconds(1));
    // The labels' timer counts down to it.
    profile().next_life_time = DateTime::Now() + TimeSpan::FromSeconds(29 * 60 + 7);
    EXPECT_EQ(DinaLabel::words().at("NextLifeTimer")(), "29:07");

    // A page that stops game time stops the clock's passes; it catches up after, by the wall clock.
    Engine::Time::SetTimeScale(0);
    w.world.clock().SetMoment(DateTime::Now() + TimeSpan::FromMinutes(31));
    w.RunSeconds(2);
    EXPECT_EQ(profile().GetItemCount("life"), 4);
    Engine::Time::SetTimeScale(1);
    w.RunSeconds(1.1);
    EXPECT_EQ(profile().GetItemCount("life"), 5);
}

// The player sets the date back, and later forward again to the true time: what came before the jump is
// not handed out a second time on the way back up.
TEST(LifeClock, AClockSetBackGivesNoLifeAndNoDailyRewardASecondTime) {
    GameWorldOptions options;
    options.now = At("2026-12-24T12:00:00");
    GameWorld w(options);
    ProfileAssistant& service = *ProfileAssistant::main;
    profile().SetItemCount("life", 3);
    profile().next_life_time = At("2026-12-24T12:10:00");
    const auto clockAt = [&](const char* moment) {
        w.world.clock().SetMoment(At(moment));
        w.RunSeconds(1.1); // a pass of the life clock
    };
    clockAt("2026-12-24T12:10:30");
    ASSERT_EQ(profile().GetItemCount("life"), 4);
    ASSERT_TRUE(service.DailyRewardAvailable());
    service.TakeDailyReward();

    clockAt("2026-12-23T12:10:30"); // a day back
    EXPECT_EQ(profile().GetItemCount("life"), 4);
    EXPECT_EQ(profile().next_life_time, At("2026-12-24T12:40:00")) << "the due life stays where it was";
    EXPECT_FALSE(service.DailyRewardAvailable());
    clockAt("2026-12-24T12:39:00"); // forward again, not yet at the due life
    EXPECT_EQ(profile().GetItemCount("life"), 4);
    EXPECT_FALSE(service.DailyRewardAvailable());
    clockAt("2026-12-24T12:41:00");
    EXPECT_EQ(profile().GetItemCount("life"), 5);
    EXPECT_FALSE(service.DailyRewardAvailable());
    clockAt("2026-12-25T10:00:01");
    EXPECT_TRUE(service.DailyRewardAvailable());
}

// The gift of a first start comes once per profile; until a level is won each start still plays level 1
// at once, as long as there is a life to play it with.
TEST(FirstStart, GivesItsItemsOnceAndPlaysLevelOneUntilALevelIsWon) {
    Testing::TempFolder folder("zelk-profile");
    GameWorldOptions options;
    options.firstStartMenuSkiping = true;
    options.storeFile = folder.path() / "store.db";
    {
        GameWorld w(options);
        for (const auto& [id, count] : kFirstStartItems)
            EXPECT_EQ(profile().GetItemCount(id), count) << id;
        ASSERT_TRUE(w.RunUntilBuilt());
        ASSERT_TRUE(LevelProfile::main);
        EXPECT_EQ(LevelProfile::main->level, 1);
        EXPECT_EQ(w.shownPages().front(), "Loading") << "straight into the level, no map";
        EXPECT_EQ(profile().GetItemCount("life"), 4);
        EXPECT_NE(w.world.store().GetString("Profile_inventory").find("life:4"), std::string::npos)
            << "the field page saved the life taken";
        // Seeds bought before the first win.
        profile().SetItemCount("seed", 1300);
        UIAssistant::main->ShowPage("Pause");
    }
    {
        GameWorld w(options);
        EXPECT_EQ(profile().GetItemCount("seed"), 1300) << "the gift is not given again";
        ASSERT_TRUE(w.RunUntilBuilt()) << "level 1 again, nothing won yet";
        EXPECT_EQ(LevelProfile::main->level, 1);
        EXPECT_EQ(profile().GetItemCount("life"), 3) << "no lives refilled by the start";
        profile().SetItemCount("life", 0);
        UIAssistant::main->ShowPage("Pause");
    }
    {
        GameWorld w(options);
        w.RunFrames(30);
        EXPECT_FALSE(LevelProfile::main) << "no life: no level starts by itself";
        EXPECT_EQ(profile().GetItemCount("life"), 0);
        EXPECT_EQ(profile().GetItemCount("seed"), 1300);
        profile().SetItemCount("life", 2);
        UIAssistant::main->ShowPage("Pause");
    }

    // A won level ends the first starts: the stored profile is read as it was left.
    {
        GameWorld w(options);
        ASSERT_TRUE(w.RunUntilBuilt());
        profile().SetItemCount("seed", 3);
        ASSERT_TRUE(w.world.debugPanel().Invoke("Complete the level"));
        ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "YouWin"; }, 3000));
    }
    GameWorld w(options);
    std::string error;
    EXPECT_TRUE(Lab::ButtonPress::Find(w.world, "Level2", error))
        << "the list opens with level 2 open: " << error;
    EXPECT_EQ(w.world.store().GetInt("FirstPass"), 1);
    EXPECT_EQ(profile().current_level, 2);
    EXPECT_GT(profile().GetScore(1), 0);
    EXPECT_EQ(profile().GetItemCount("seed"), 3) << "no first-start items this time";
    EXPECT_EQ(profile().GetItemCount("life"), 2) << "the life taken came back with the win";
    w.RunFrames(10);
    EXPECT_FALSE(LevelProfile::main) << "no level started by itself";
}

TEST(ProfileService, EveryPageSavesAndAnInventoryChangeSavesAFrameLater) {
    GameWorld w;
    Engine::KeyValueStore& store = w.world.store();
    EXPECT_FALSE(store.HasKey("Profile_last_save")) << "starting writes nothing";
    UIAssistant::main->ShowPage("Store");
    EXPECT_EQ(store.GetString("Profile_inventory"), UserProfileUtils::FormatItems(profile().inventory));
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().lastSave, DateTime::UtcNow());

    profile().SetItemCount("seed", 42);
    ProfileAssistant::main->SaveUserInventory();
    EXPECT_EQ(store.GetString("Profile_inventory").find("seed:42"), std::string::npos);
    w.RunFrames(1);
    EXPECT_NE(store.GetString("Profile_inventory").find("seed:42"), std::string::npos);

    w.world.debugPanel().Refresh();
    const std::vector<Engine::DebugPanel::Value>& values = w.world.debugPanel().values();
    const auto seeds =
        std::find_if(values.begin(), values.end(), [](const auto& v) { return v.key == "seed"; });
    ASSERT_NE(seeds, values.end());
    EXPECT_EQ(seeds->value, "42");
    EXPECT_EQ(seeds->group, "Items");
}

TEST(ProfileService, DebugActionsUnlockEveryLevelAndClearAllData) {
    GameWorld w;
    Engine::KeyValueStore& store = w.world.store();
    // The map the game opens on stays in sight: both actions redraw it where it is.
    const auto openOnTheMap = [&] {
        std::vector<int> open;
        for (const LevelButton* b : w.world.FindObjectsOfType<LevelButton>())
            if (!b->IsLocked())
                open.push_back(b->level);
        std::sort(open.begin(), open.end());
        return open;
    };
    ASSERT_EQ(openOnTheMap(), std::vector<int>{1});
    ProfileAssistant::main->TryToSaveProfile("");
    profile().SetItemCount("seed", 999); // not written: unlocking reads the stored profile again
    ASSERT_TRUE(w.world.debugPanel().Invoke("Unlock all levels"));
    EXPECT_EQ(profile().current_level, 9999);
    EXPECT_EQ(profile().GetItemCount("seed"), 100);
    EXPECT_EQ(store.GetInt("Profile_current_level"), 9999);
    w.RunFrames(2);
    LevelMap& map = *LevelMap::main;
    EXPECT_TRUE(map.locationsList.contains(static_cast<int>(map.locations.size()) - 1))
        << "the map was rebuilt around level 9999, on its last piece";
    LevelProfile::main = Level::all().at(1); // back to the first piece: every button there is open
    map.Refresh();
    w.RunFrames(2);
    EXPECT_EQ(openOnTheMap().size(), w.world.FindObjectsOfType<LevelButton>().size());
    EXPECT_GT(openOnTheMap().size(), 2u);

    store.SetFloat("Music Volume", 0.3f);
    store.SetString("Language", "German");
    store.SetInt("FirstPass", 1);
    ASSERT_TRUE(w.world.debugPanel().Invoke("Clear Data"));
    EXPECT_EQ(profile().current_level, 1);
    EXPECT_TRUE(profile().inventory.empty());
    for (const char* key : {"Music Volume", "Language", "FirstPass"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt("Profile_current_level"), 1);
    EXPECT_EQ(store.GetString("Profile_inventory", "?"), "");
    w.RunFrames(2);
    EXPECT_EQ(openOnTheMap(), std::vector<int>{1});
}

TEST(DailyReward, IsThereOnTheFirstDayAndOnceADayAfter) {
    GameWorldOptions options;
    options.now = At("2026-12-24T12:00:00");
    GameWorld w(options);
    ProfileAssistant& service = *ProfileAssistant::main;
    EXPECT_TRUE(service.DailyRewardAvailable());
    service.TakeDailyReward();
    EXPECT_EQ(profile().daily_raward, At("2026-12-25T10:00:00"));
    EXPECT_FALSE(service.DailyRewardAvailable());

    // Before the renewal hour, the reward of the same day is still to come.
    w.world.clock().SetMoment(At("2026-12-26T09:00:00"));
    EXPECT_TRUE(service.DailyRewardAvailable());
    service.TakeDailyReward();
    EXPECT_EQ(profile().daily_raward, At("2026-12-26T10:00:00"));
    // The authors moved the hour: the next reward is still after now, never the one just taken.
    ProjectParameters::main->dailyreward_hour = 8;
    w.world.clock().SetMoment(At("2026-12-26T10:00:01"));
    service.TakeDailyReward();
    EXPECT_EQ(profile().daily_raward, At("2026-12-27T08:00:00"));
    // A clock set back gives nothing until it passes the moment again.
    w.world.clock().SetMoment(At("2026-12-20T12:00:00"));
    EXPECT_FALSE(service.DailyRewardAvailable());
}

TEST(ProfileService, ADamagedStoredProfileStartsWithItsGoodPieces) {
    Testing::TempFolder folder("zelk-profile");
    GameWorldOptions options;
    options.storeFile = folder.path() / "store.db";
    {
        GameWorld w(options);
        w.world.store().SetString("Profile_inventory", "spin:2;seed:x;hand:4");
        w.world.store().SetString("Profile_score", "1:900;;2");
        w.world.store().SetInt("FirstPass", 1);
        w.world.store().Save();
    }
    GameWorld w(options);
    EXPECT_EQ(profile().inventory, (UserProfileUtils::Items{{"spin", 2}, {"hand", 4}, {"life", 5}}))
        << "the life clock filled the lives it found missing";
    EXPECT_EQ(profile().score, (UserProfileUtils::Scores{{1, 900}}));
    EXPECT_EQ(w.world.store().GetString("Profile_inventory"), "spin:2;seed:x;hand:4")
        << "kept as stored until the next save";
}

} // namespace
