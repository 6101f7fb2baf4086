// Services: the one instance the game reaches as `Class::main`, set and cleared by the world.
#include "engine/Service.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Clock : Service<Clock> {
    Clock* seenInAwake = nullptr;
    void Awake() override { seenInAwake = main; }
};
struct Catalogue : Service<Catalogue, ServiceClaim::First> {};

TEST(Services, MainIsTheLiveInstanceFromItsAwakeUntilItIsFreed) {
    World world;
    EXPECT_EQ(Clock::main, nullptr);
    auto* first = world.CreateObject("A")->AddComponent<Clock>();
    EXPECT_EQ(Clock::main, first);
    EXPECT_EQ(first->seenInAwake, first) << "Awake may already use main";
    auto* second = world.CreateObject("B")->AddComponent<Clock>();
    EXPECT_EQ(Clock::main, second) << "the latest takes over";

    Destroy(&first->gameObject());
    world.Step();
    EXPECT_EQ(Clock::main, second) << "freeing another instance leaves main alone";
    Destroy(&second->gameObject());
    EXPECT_EQ(Clock::main, second) << "still there until the frame ends, as OnDestroy still runs";
    world.Step();
    EXPECT_EQ(Clock::main, nullptr);
}

TEST(Services, AFirstClaimKeepsTheFirstAndATemplateInstanceNeverClaims) {
    World world;
    Catalogue scratch; // made as the loader does to check a template: never wakes
    EXPECT_EQ(Catalogue::main, nullptr);
    auto* first = world.CreateObject("A")->AddComponent<Catalogue>();
    world.CreateObject("B")->AddComponent<Catalogue>();
    EXPECT_EQ(Catalogue::main, first);
}

TEST(Services, EveryWorldStartsWithoutAndTearsDownWithoutThem) {
    {
        World world;
        world.CreateObject("A")->AddComponent<Clock>();
    }
    EXPECT_EQ(Clock::main, nullptr) << "teardown frees every service";
    Clock stale;
    Clock::main = &stale; // left behind by hand, as a test might
    World world;
    EXPECT_EQ(Clock::main, nullptr);
}

} // namespace
