// The player's progress in the lab: a store carried between runs, a set moment, and editing a stored field.
#include "engine/Clock.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "game/GameStart.h"
#include "lab/LabLevel.h"
#include "lab/LabWorld.h"
#include "lab/ProfileReport.h"
#include "progression/UserProfileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace Zelk::Lab {
namespace {

// Plays level 1 with seed 1 on the given setup until its board is built, then returns the profile
// part of the state. The content is loaded before the level is resolved, because resolving reads
// the level index. The setup is moved in, so the caller gives up its store and must open the file
// again to look at it.
nlohmann::ordered_json Profile(LabSetup setup) {
    const Engine::Content& content = GameStart::LoadContent(ZELK_DATA_DIR);
    const LabLevel level = LabLevel::Resolve("1");
    LabWorld w(content, level, 1, LabWorld::kFrameTime, 0, 0, std::move(setup));
    EXPECT_TRUE(w.RunUntilBuilt());
    return w.State(level, 1).at("profile");
}

TEST(LabProgress, AStoreFileCarriesTheProfileFromOneRunToTheNext) {
    Testing::TempFolder folder("zelk-lab");
    const auto file = folder.path() / "store.db";
    // No moment is given, so this run starts at the lab's own default time, on a store that holds
    // nothing yet.
    const nlohmann::ordered_json first = Profile({std::nullopt, std::make_unique<Engine::SqliteStore>(file)});
    EXPECT_EQ(first.at("lives"), 4) << "a first start fills the lives, the level takes one";
    EXPECT_EQ(first.at("inventory").at("seed"), 100);
    EXPECT_EQ(first.at("next_life_time"), "2026-01-05T12:30:00");
    EXPECT_EQ(first.at("daily_reward_available"), true);

    {
        // The inner scope closes this store before the second run opens the same file.
        Engine::SqliteStore store(file);
        Engine::TimeState time;
        Engine::Clock clock(time);
        EXPECT_EQ(ProfileReport::Set(store, clock, "inventory=life:1;seed:7"), "");
        // Marks a level as won, which keeps the second run from handing out the first-start items:
        // seed stays 7 instead of becoming 100.
        EXPECT_EQ(ProfileReport::Set(store, clock, "FirstPass=1"), "");
        EXPECT_EQ(ProfileReport::Set(store, clock, "next_life_time=2026-12-24T09:00:00"), "");
        // Due a day after the second run's moment, so that run must find no reward available.
        EXPECT_EQ(ProfileReport::Set(store, clock, "daily_reward=2026-12-25T10:00:00"), "");
        ASSERT_TRUE(store.Save());
    }
    // At 09:45 the lives due at 09:00 and 09:30 have come: 1 + 2 - 1 for the level = 2, and the
    // next is due at 10:00.
    const nlohmann::ordered_json second =
        Profile({Engine::DateTime::Parse("2026-12-24T09:45:00", Engine::DateTimeKind::Local),
                 std::make_unique<Engine::SqliteStore>(file)});
    EXPECT_EQ(second.at("inventory").at("seed"), 7) << "no first start once a level was won";
    EXPECT_EQ(second.at("lives"), 2) << "lives came at 09:00 and 09:30, and the level took one";
    EXPECT_EQ(second.at("next_life_time"), "2026-12-24T10:00:00");
    EXPECT_EQ(second.at("daily_reward_available"), false);
}

TEST(LabProgress, ASetValueIsCheckedAsTheGameReadsItAndTouchesOnlyItsKey) {
    Engine::MemoryStore store;
    // Stored beforehand so that the refused score below has something it could wrongly overwrite.
    store.SetString("Profile_score", "1:500");
    Engine::TimeState time;
    Engine::Clock clock(time);
    struct Case {
        const char* set;
        bool ok;
    };
    // The cases share one store and run in order, so a later accepted value replaces an earlier
    // one. The name is split from its value at the first equals sign, which is why Ann=B is kept
    // whole.
    for (const Case& c :
         {Case{"current_level=12", true}, Case{"current_level=twelve", false},
          Case{"Profile_current_level=3", true}, Case{"inventory=life:5;seed:1", true},
          Case{"inventory=life:5;seed", false}, Case{"inventory=life:5;life:2", false},
          Case{"score=1:;2:300", false}, Case{"next_life_time=2026-02-30T10:00:00", false},
          Case{"lastSave=2026-01-01T00:00:00", true}, Case{"name=Ann=B", true}, Case{"colour=red", false},
          Case{"current_level", false}, Case{"current_level=0", false}, Case{"current_level=-5", false}}) {
        EXPECT_EQ(ProfileReport::Set(store, clock, c.set).empty(), c.ok) << c.set;
    }
    // The 3 replaced the 12, and the refused 0 and -5 that came later left it alone.
    EXPECT_EQ(store.GetInt("Profile_current_level"), 3);
    EXPECT_EQ(store.GetString("Profile_inventory"), "life:5;seed:1");
    EXPECT_EQ(store.GetString("Profile_score"), "1:500") << "a refused value leaves the stored one";
    EXPECT_EQ(store.GetString("Profile_name"), "Ann=B");
    // The moment is stored as decimal text: the ticks in the low 62 bits and the kind above them,
    // where bit 62 marks UTC.
    EXPECT_EQ(store.GetString("Profile_last_save"),
              std::to_string(Engine::DateTime::Parse("2026-01-01", Engine::DateTimeKind::Utc)->Ticks() |
                             (std::int64_t{1} << 62)));
}

// A store holds whatever bytes were written into its texts; the profile still prints as JSON, with each
// sequence that is not UTF-8 replaced and the replacement said.
TEST(LabProgress, TextsThatAreNotUtf8PrintAsValidJsonAndSaySo) {
    Engine::MemoryStore store;
    store.SetString("Profile_name", "Ann\xff\xfe");
    // The literal is split because a hex escape takes every hex digit that follows it, so the f
    // and e would join it. C3 opens a two-byte sequence that f cannot continue, so that one byte
    // is replaced and "fe" stays.
    store.SetString("Profile_inventory", "li\xc3"
                                         "fe:3;seed:2");
    store.SetString("Profile_facebookID", "fb-\xe2\x82\xac"); // valid: the euro sign
    store.SetInt("Profile_current_level", -5);
    Engine::TimeState time;
    Engine::Clock clock(time);
    const UserProfileUtils::Reading r = UserProfileUtils::Read(store, clock, 10);
    const nlohmann::ordered_json j = ProfileReport::Json(r.profile, clock);
    const std::string text = j.dump(2); // throws on text that is not UTF-8
    // FF and FE can't occur in UTF-8, so each becomes its own U+FFFD, written here as EF BF BD.
    EXPECT_EQ(j.at("name"), "Ann\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_TRUE(j.at("inventory")
                    .contains("li\xef\xbf\xbd"
                              "fe"));
    EXPECT_EQ(j.at("facebookID"), "fb-\xe2\x82\xac");
    // facebookID is not listed, since its bytes are valid.
    EXPECT_EQ(j.at("not_utf8"),
              "inventory, name held bytes that are not UTF-8; each such sequence is shown as U+FFFD");
    EXPECT_EQ(j.at("current_level"), 1) << "a stored level below 1 reads as 1, as 0 does";
    // The whole list is compared: replaced bytes are told in not_utf8 and add no problem here.
    EXPECT_EQ(r.problems, std::vector<std::string>{"Profile_current_level: -5 is below 1, read as 1"});
}

} // namespace
} // namespace Zelk::Lab
