// Ladybirds on real boards: targets by the level's goal, reservations, and the swarm.
#include "powerups/CrossBomb.h"
#include "powerups/Ladybird.h"
#include "powerups/PowerupWorld.h"

#include <gmock/gmock.h>

namespace Zelk::Testing {
namespace {

// Plays fixed boards in a quiet world, so a cell changes through a ladybird or what it carries and
// not through a cascade. The tests set chips off or swap them, hold them through Ref handles, run
// the world until it is still, then read the slots. A handle that tests false afterwards is the
// proof that its chip or bird is gone. Targets are reserved in the static Ladybird::targetStack,
// which has to end empty.
TEST(Ladybirds, FourReleasedTogetherOnABlockLevelTakeTheThreeBlocksAndOneOtherCell) {
    PowerupWorld p(true);
    std::vector<std::string> chips{"L1212", "2-2-1", "1L1L2", "2-21L"};
    // Rows run from the top, so "2-2-1" is y = 2 and its dashes at x = 1 and 3 lie under the
    // blocks (1, 2) and (3, 2).
    p.Play(chips, {{"target", "Block"}, {"board", {{"blocks", {".....", ".1.1.", ".....", ".1..."}}}}});
    std::vector<Engine::Ref<Ladybird>> birds;
    for (int2 at : {int2(0, 3), int2(1, 1), int2(3, 1), int2(4, 0)})
        birds.emplace_back(PowerupWorld::At(at)->gameObject().GetComponent<Ladybird>());
    // Called once for all four, where SetOff would start a new event for each bird.
    p.session().EventCounter();
    for (const auto& bird : birds)
        bird->chip()->DestroyChip();

    // No frame has run yet, so this reads the targets as DestroyChip chose them, before any bird
    // lands and its block goes.
    Cells targets;
    int onBlocks = 0;
    for (const auto& bird : birds) {
        ASSERT_TRUE(bird->target);
        targets.insert({bird->target->coord.x, bird->target->coord.y});
        onBlocks += bird->target->block ? 1 : 0;
    }
    EXPECT_EQ(targets.size(), 4u) << "no two ladybirds share a target";
    EXPECT_EQ(onBlocks, 3) << "every block is taken before any other cell";
    ASSERT_TRUE(p.w.RunUntilStill());
    for (int2 at : {int2(1, 2), int2(3, 2), int2(1, 0)})
        EXPECT_EQ(GameWorld::SlotAt(at)->block.get(), nullptr)
            << "the block at (" << at.x << ", " << at.y << ")";
    EXPECT_TRUE(Ladybird::targetStack.empty()) << "every reservation is released on arrival";
}

TEST(Ladybirds, ABombCarriedOntoABlockThatHoldsGoesOffBesideItAndNeverInsideIt) {
    PowerupWorld p(true);
    p.Play({"12121", "21-12", "1L212"},
           {{"target", "Block"}, {"board", {{"blocks", {".....", "..3..", "....."}}}}});
    Ladybird* bird = PowerupWorld::At({1, 0})->gameObject().GetComponent<Ladybird>();
    bird->seed = "CrossBomb";
    std::vector<Engine::Ref<Chip>> made;
    // Collects each new bomb's chip once. Returning false keeps RunUntil going to its limit, so a
    // second bomb would be caught too.
    const auto watch = [&] {
        for (CrossBomb* bomb : p.w.world.FindObjectsOfType<CrossBomb>())
            if (std::none_of(made.begin(), made.end(),
                             [bomb](const auto& r) { return r.get() == bomb->chip(); }))
                made.emplace_back(bomb->chip());
        return false;
    };
    p.SetOff({1, 0});
    p.w.RunUntil(watch, 300);
    ASSERT_TRUE(p.w.RunUntilStill());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made.front()) << "the carried bomb went off";
    ASSERT_NE(GameWorld::SlotAt({2, 1})->block.get(), nullptr) << "the block holds";
    EXPECT_EQ(GameWorld::ChipAt({2, 1}), nullptr) << "and no chip is inside it";
}

TEST(Ladybirds, TwoSwappedTogetherReleaseSixThatCarryNothing) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(6, 6);
    PowerupWorld::Put(rows, {2, 2}, 'L');
    PowerupWorld::Put(rows, {3, 2}, 'L');
    p.Play(rows);
    // Taken before the drag, so the watch can tell the two swapped birds from the ones they
    // release.
    const Engine::Ref<Chip> a = PowerupWorld::At({2, 2});
    const Engine::Ref<Chip> b = PowerupWorld::At({3, 2});
    std::vector<Engine::Ref<Ladybird>> swarm;
    const auto watch = [&] {
        for (Ladybird* bird : p.w.world.FindObjectsOfType<Ladybird>())
            if (bird->chip() != a.get() && bird->chip() != b.get() &&
                std::none_of(swarm.begin(), swarm.end(), [bird](const auto& r) { return r.get() == bird; })) {
                EXPECT_EQ(bird->seed, "");
                swarm.emplace_back(bird);
            }
        return false;
    };
    p.w.Drag({2, 2}, Side::Right);
    p.w.RunUntil(watch, 60);
    EXPECT_EQ(swarm.size(), 6u);
    ASSERT_TRUE(p.w.RunUntilStill());
    // all_of is also true for an empty list, so this means something only together with the count
    // of six above.
    EXPECT_TRUE(std::all_of(swarm.begin(), swarm.end(), [](const auto& r) { return !r; }))
        << "all flew and went";
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

} // namespace
} // namespace Zelk::Testing
