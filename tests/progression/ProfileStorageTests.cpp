// Best scores and writing the profile into the device store.
#include "progression/UserProfile.h"
#include "progression/UserProfileUtils.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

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
    EXPECT_EQ(p.score, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 1200}, {5, 0}}));
}

TEST(ProfileOnDevice, EveryFieldGoesUnderItsKeyInTheRecordsOrder) {
    Testing::TestWorld t;
    UserProfile p;
    EXPECT_EQ(p.current_level, 1);
    UserProfileUtils::WriteProfileOnDevice(p);
    Engine::KeyValueStore& store = t.world.store();
    EXPECT_EQ(store.GetInt("Profile_current_level"), 1);
    EXPECT_TRUE(store.HasKey("Profile_inventory"));
    EXPECT_EQ(store.GetString("Profile_inventory", "?"), "");
    EXPECT_EQ(store.GetString("Profile_score", "?"), "");

    p.name = "Ann";
    p.facebookID = "fb-1";
    p.current_level = 7;
    p.SetItemCount("life", 5);
    p.SetItemCount("seed", 120);
    p.SetScore(2, 2300);
    p.SetScore(1, 1500);
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(store.GetString("Profile_name"), "Ann");
    EXPECT_EQ(store.GetString("Profile_facebookID"), "fb-1");
    EXPECT_EQ(store.GetInt("Profile_current_level"), 7);
    EXPECT_EQ(store.GetString("Profile_inventory"), "life:5;seed:120");
    EXPECT_EQ(store.GetString("Profile_score"), "2:2300;1:1500");

    p.inventory.clear();
    p.SetItemCount("move", -2);
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(store.GetString("Profile_inventory"), "move:-2") << "one entry, no separator";
}

} // namespace
