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
    const std::vector<std::pair<std::string, std::int32_t>> expected{{"seed", -3}, {"life", 5}, {"move", 0}};
    EXPECT_EQ(p.inventory, expected);
}

TEST(ProfileService, RegistersAsMainAndStartsWithoutAProfile) {
    Testing::TestWorld w;
    auto* service = w.world.CreateObject("Profile")->AddComponent<ProfileAssistant>();
    EXPECT_EQ(ProfileAssistant::main, service);
    EXPECT_FALSE(service->local_profile);
    Engine::Destroy(&service->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(ProfileAssistant::main, nullptr);
}

} // namespace
