// The player's inventory of counted items.
#include "progression/ProfileAssistant.h"
#include "progression/UserProfile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

TEST(Inventory, ReadingAnAbsentItemGivesZeroAndCreatesNoEntry) {
    UserProfile p;
    EXPECT_EQ(p.GetItemCount("life"), 0);
    EXPECT_TRUE(p.inventory.empty());

    p.SetItemCount("seed", 120);
    p.SetItemCount("life", 5);
    p.SetItemCount("seed", -3); // any count is kept, and the entry keeps its place
    p.SetItemCount("move", 0);
    EXPECT_EQ(p.GetItemCount("seed"), -3);
    EXPECT_EQ(p.GetItemCount("life"), 5);
    // Entries stand in the order they were first set. Setting 0 makes an entry as well, so an
    // absent item and an owned count of 0 read alike but differ in the list.
    const std::vector<std::pair<std::string, std::int32_t>> expected{{"seed", -3}, {"life", 5}, {"move", 0}};
    EXPECT_EQ(p.inventory, expected);
}

// A profile counts as empty while its level is 1 or lower and no item has a count above 0. Level 0
// with life 0 and seed -4 is therefore still empty, while a single move is enough to end it.
TEST(Inventory, AProfileIsEmptyUntilALevelIsOpenedOrAnItemOwned) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::vector<std::pair<std::string, std::int32_t>> items;
        bool empty;
    };
    for (const Case& c :
         {Case{"new", 1, {}, true}, Case{"counts below one", 0, {{"life", 0}, {"seed", -4}}, true},
          Case{"one item", 1, {{"move", 1}}, false}, Case{"level two open", 2, {}, false}}) {
        UserProfile p;
        p.current_level = c.level;
        p.inventory = c.items;
        p.SetScore(1, 5000); // scores are not looked at
        EXPECT_EQ(p.IsEmpty(), c.empty) << c.name;
    }
}

TEST(ProfileService, RegistersAsMainAndReadsTheStoredProfileAsItWakes) {
    Testing::TestWorld w;
    w.world.store().SetInt("Profile_current_level", 6);
    // The component wakes inside AddComponent, before any frame has run, so the level must already
    // be in the store by then.
    auto* service = w.world.CreateObject("Profile")->AddComponent<ProfileAssistant>();
    EXPECT_EQ(ProfileAssistant::main, service);
    ASSERT_TRUE(service->local_profile);
    EXPECT_EQ(service->local_profile->current_level, 6);
    EXPECT_TRUE(service->Starting());
    // The destruction is given a frame to take effect. After it main must be null, or later code
    // would reach a destroyed service.
    Engine::Destroy(&service->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(ProfileAssistant::main, nullptr);
}

} // namespace
