// Best scores, and the profile written into the device store and read back.
#include "engine/Clock.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "progression/UserProfile.h"
#include "progression/UserProfileUtils.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

namespace {

// Pins down the stored form of a profile: one key per field, each date packed into one decimal
// number, item and score lists joined as name:count pieces. The first test works on a bare
// UserProfile; the others build a TestWorld first, because ReadProfileFromDevice and
// WriteProfileOnDevice take no store or clock and are steered through the world's. Writes are
// checked against the raw keys, and reads against keys set by hand, where absent or unreadable
// values must give defaults.
DateTime At(const char* text, DateTimeKind kind) {
    return DateTime::Parse(text, kind).value();
}

// Every call the profile makes on the store, in order.
class RecordingStore final : public Engine::KeyValueStore {
public:
    // Holds the key of each Set call and "(save)" for a flush; reads and deletes leave no trace
    // here.
    std::vector<std::string> calls;
    Engine::MemoryStore values;

    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        return values.GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback = 0) const override {
        return values.GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback = 0) const override {
        return values.GetFloat(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        calls.push_back(key);
        values.SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override {
        calls.push_back(key);
        values.SetInt(key, value);
    }
    void SetFloat(const std::string& key, float value) override {
        calls.push_back(key);
        values.SetFloat(key, value);
    }
    bool HasKey(const std::string& key) const override { return values.HasKey(key); }
    void DeleteKey(const std::string& key) override { values.DeleteKey(key); }
    void DeleteAll() override { values.DeleteAll(); }
    // The marker goes into the same list as the keys, so a comparison shows a flush that comes too
    // early or twice. It reports success without asking the inner store.
    bool Save() override {
        calls.push_back("(save)");
        return true;
    }
};

TEST(BestScore, NeverGoesDownAndReadingCreatesNoEntry) {
    UserProfile p;
    EXPECT_EQ(p.GetScore(4), 0);
    EXPECT_TRUE(p.score.empty());
    p.SetScore(3, 1000);
    p.SetScore(3, 800);
    EXPECT_EQ(p.GetScore(3), 1000);
    p.SetScore(3, 1200);
    EXPECT_EQ(p.GetScore(3), 1200);
    p.SetScore(5, 0); // a level played without points still gets its entry
    // 800 did not replace 1000 but 1200 did, in the same entry, so level 3 appears once and keeps
    // its place ahead of level 5.
    EXPECT_EQ(p.score, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 1200}, {5, 0}}));
}

TEST(ProfileOnDevice, AFreshStoreReadsAsLevelOneWithTheDailyRewardAvailable) {
    Testing::TestWorld t;
    const UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.current_level, 1);
    EXPECT_TRUE(p.inventory.empty());
    EXPECT_TRUE(p.score.empty());
    EXPECT_EQ(p.lastSave.Ticks(), 0);
    EXPECT_EQ(p.next_life_time.Ticks(), 0);
    // With no stored date the default is a day long past at the daily reward hour, 10 in this
    // world, so the reward counts as due at once.
    EXPECT_EQ(p.daily_raward, At("1971-01-01T10:00:00", DateTimeKind::Unspecified));
    EXPECT_EQ(p.daily_raward.Kind(), DateTimeKind::Unspecified);
    EXPECT_LT(p.daily_raward, DateTime::Now());
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_FALSE(t.world.store().HasKey(UserProfileUtils::kName)) << "reading writes nothing";
}

TEST(ProfileOnDevice, EveryKeyIsWrittenInOrderThenTheStoreIsFlushedOnce) {
    Testing::TestWorld t;
    t.world.clock().SetMoment(At("2026-12-24T09:30:00", DateTimeKind::Local), TimeSpan::FromHours(1));
    auto owned = std::make_unique<RecordingStore>();
    // The reference is taken before ownership moves to the world; moving the unique_ptr leaves the
    // object where it is, so it stays usable while the world keeps this store.
    RecordingStore& store = *owned;
    t.world.SetStore(std::move(owned));

    UserProfile p;
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(store.calls, (std::vector<std::string>{
                               "Profile_name", "Profile_current_level", "Profile_last_save",
                               "Profile_next_life_time", "Profile_daily_raward", "Profile_facebookID",
                               "Profile_inventory", "Profile_score", "Profile_hints", "(save)"}));
    // The fallbacks -1 and "?" differ from the expected values, so an unwritten key fails here
    // instead of passing as a default.
    EXPECT_EQ(store.GetInt("Profile_current_level", -1), 1);
    EXPECT_EQ(store.GetString("Profile_inventory", "?"), "");
    EXPECT_EQ(store.GetString("Profile_score", "?"), "");
    EXPECT_EQ(store.GetString("Profile_next_life_time", "?"), "0");
    // The save time is universal: the ticks of 08:30 with bit 62 set.
    EXPECT_EQ(p.lastSave, At("2026-12-24T08:30:00", DateTimeKind::Utc));
    // The two bits above the 62 tick bits carry the kind, so one number restores both; an
    // Unspecified date has them clear, which is why the unset date above is plain 0.
    EXPECT_EQ(store.GetString("Profile_last_save"),
              std::to_string(At("2026-12-24T08:30:00", DateTimeKind::Utc).Ticks() | (std::int64_t{1} << 62)));

    p.SetItemCount("life", 5);
    p.SetItemCount("seed", 120);
    p.SetScore(2, 2300);
    p.SetScore(1, 1500);
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(store.GetString("Profile_inventory"), "life:5;seed:120");
    EXPECT_EQ(store.GetString("Profile_score"), "2:2300;1:1500") << "in the order the levels were scored";
    p.inventory = {{"move", -2}};
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(store.GetString("Profile_inventory"), "move:-2") << "one entry, no separator";
}

TEST(ProfileOnDevice, AWrittenProfileReadsBackFieldByField) {
    Testing::TestWorld t;
    // 09:30 at five hours behind universal time is 14:30 UTC, and the two seconds run below make
    // the expected stamp 14:30:02.
    t.world.clock().SetMoment(At("2026-12-24T09:30:00", DateTimeKind::Local), TimeSpan::FromHours(-5));
    UserProfile p;
    // Contains both list separators: the name has its own key and is not split, so they must come
    // back intact.
    p.name = "Ann; the:first";
    p.facebookID = "fb-1";
    p.current_level = 7;
    p.next_life_time = DateTime::Now() + TimeSpan::FromMinutes(17);
    p.daily_raward = At("2026-12-25T10:00:00", DateTimeKind::Unspecified);
    p.SetItemCount("seed", 120);
    p.SetItemCount("life", -1);
    p.SetItemCount("move", 0);
    p.SetScore(4, 2147483647);
    p.SetScore(1, 1500);
    t.RunSeconds(2);
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(p.lastSave, At("2026-12-24T14:30:02", DateTimeKind::Utc))
        << "stamped with the moment of the write";

    const UserProfile r = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(r.name, p.name);
    EXPECT_EQ(r.facebookID, p.facebookID);
    EXPECT_EQ(r.current_level, 7);
    EXPECT_EQ(r.inventory, p.inventory);
    EXPECT_EQ(r.score, p.score);
    for (auto [read, written] :
         {std::pair{r.lastSave, p.lastSave}, std::pair{r.next_life_time, p.next_life_time},
          std::pair{r.daily_raward, p.daily_raward}}) {
        EXPECT_EQ(read.Ticks(), written.Ticks());
        EXPECT_EQ(read.Kind(), written.Kind());
    }
    EXPECT_EQ(r.ToString(),
              "Name: Ann; the:first, Facebook ID: fb-1, Current level: 7, Score count: 2, "
              "Last save: 2026-12-24 14:30:02, Next life time: 2026-12-24, Daily reward: 2026-12-25");
}

TEST(ProfileOnDevice, TheStoredLevelIsNeverBelowOne) {
    Testing::TestWorld t;
    // Pairs of stored level and level read: values below 1 are raised to 1, while 9999 comes back
    // uncapped.
    for (const auto& [stored, read] :
         std::vector<std::pair<int, int>>{{0, 1}, {9999, 9999}, {-3, 1}, {-2147483647 - 1, 1}, {1, 1}}) {
        t.world.store().SetInt("Profile_current_level", stored);
        EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().current_level, read) << stored;
    }
    t.world.store().SetString("Profile_current_level", "5"); // a key of another kind reads as missing
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().current_level, 1);
}

TEST(ProfileOnDevice, ADamagedTextLosesOnlyItsBadPieces) {
    Testing::TestWorld t;
    Engine::KeyValueStore& store = t.world.store();
    // Split at the semicolons this gives eleven pieces, of which life:5, seed:3 and time:-2
    // survive. The bare seed does not claim the name, so seed:3 still counts, while life:7 loses
    // to the earlier life:5. The other rejects are a count that is no number, one beyond 32 bits,
    // an empty name, a second colon and two empty pieces.
    const std::string inventory = "life:5;seed;move:x;booster:9999999999;seed:3;:4;life:7;;time:-2;a:1:2;";
    const std::string scores = "1:1500;two:2300;3:;4:800;1:9000";
    store.SetString("Profile_inventory", inventory);
    store.SetString("Profile_score", scores);
    store.SetString("Profile_next_life_time", "soon");
    store.SetString("Profile_daily_raward", "4611686018427387903"); // ticks past the calendar's end
    store.SetString("Profile_last_save", "99999999999999999999");   // too big for 64 bits
    store.SetString("Profile_name", "Bo");
    store.SetInt("Profile_current_level", 4);

    // Read takes its store, clock and reward hour as arguments and returns the problems beside the
    // profile; hour 8 shows up as 08:00 in the default reward date.
    const UserProfileUtils::Reading r =
        UserProfileUtils::Read(store, t.world.clock(), /*dailyreward_hour=*/8);
    EXPECT_EQ(r.profile.inventory, (UserProfileUtils::Items{{"life", 5}, {"seed", 3}, {"time", -2}}));
    EXPECT_EQ(r.profile.score, (UserProfileUtils::Scores{{1, 1500}, {4, 800}}));
    EXPECT_EQ(r.profile.next_life_time.Ticks(), 0);
    EXPECT_EQ(r.profile.daily_raward, At("1971-01-01T08:00:00", DateTimeKind::Unspecified));
    EXPECT_EQ(r.profile.lastSave.Ticks(), 0);
    EXPECT_EQ(r.profile.name, "Bo");
    EXPECT_EQ(r.profile.current_level, 4);
    // Eight inventory pieces, three score pieces (two:2300, 3: and the repeated 1:9000) and three
    // dates: 8 + 3 + 3 = 14.
    EXPECT_EQ(r.problems.size(), 14u);
    for (const std::string& line : r.problems)
        EXPECT_TRUE(line.starts_with("Profile_")) << line;
    EXPECT_EQ(r.problems.front(),
              "Profile_last_save: \"99999999999999999999\" is not a packed date (a signed "
              "decimal number); the default is used");

    UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(store.GetString("Profile_inventory"), inventory)
        << "the store keeps its text until the next save";
    EXPECT_EQ(store.GetString("Profile_score"), scores);
}

TEST(ProfileOnDevice, AStoreOfThePreviousBuildStillReads) {
    // Written by the build before the clock came: no date keys, the rest as today.
    Testing::TempFolder folder("zelk-profile");
    const std::filesystem::path file = folder.path() / "store.db";
    // The test opens a copy, so nothing the store does to its file can reach the shared test data.
    std::filesystem::copy_file(
        std::filesystem::path(ZELK_TEST_DATA_DIR) / "progression" / "previous-build.db", file);
    // Declared after folder and so destroyed before it: the world lets go of the database file
    // while the folder object still exists.
    Testing::TestWorld t;
    t.world.SetStore(std::make_unique<Engine::SqliteStore>(file));
    const UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.current_level, 3);
    EXPECT_EQ(p.inventory, (UserProfileUtils::Items{{"life", 4}, {"seed", 120}}));
    EXPECT_EQ(p.score, (UserProfileUtils::Scores{{1, 1500}, {2, 2300}}));
    EXPECT_EQ(p.daily_raward, At("1971-01-01T10:00:00", DateTimeKind::Unspecified));
    EXPECT_EQ(t.world.store().GetInt("FirstPass"), 1);
}

} // namespace
