// Branches: a cage that keeps its cell's chip where it is, and breaks on the first hit on its own cell.
#include "blockers/BlockerWorld.h"
#include "blockers/Branch.h"

#include <gtest/gtest.h>

namespace Zelk::Testing {
namespace {

// A column of three cells with a caged chip in the middle and an empty cell under it.
struct BranchTest : BlockerWorld {
    Slot* cell = nullptr;
    Chip* chip = nullptr;
    Branch* branch = nullptr;

    void SetUp() override {
        BlockerWorld::SetUp();
        Column(0, 3);
        cell = At({0, 1});
        chip = PutChip(cell);
        branch = PutBlock<Branch>("Branch", cell);
    }
};

TEST_F(BranchTest, KeepsItsChipInPlaceOverAnEmptyCell) {
    EXPECT_FALSE(cell->slotGravity->enabled());
    EXPECT_TRUE(branch->CanItContainChip());
    EXPECT_FALSE(branch->CanBeCrushedByNearSlot());
    w.RunFrames(30);
    EXPECT_EQ(cell->chip(), chip);
    EXPECT_EQ(At({0, 0})->chip(), nullptr);
}

TEST_F(BranchTest, BreaksWhenItsChipIsHitAndTheChipStays) {
    NextEvent();
    chip->DestroyChip();
    EXPECT_FALSE(chip->destroying) << "the hit went to the branch";
    EXPECT_EQ(cell->block.get(), nullptr);
    EXPECT_TRUE(cell->slotGravity->enabled());
    EXPECT_EQ(session->score, SessionAssistant::scoreC);
    EXPECT_NE(w.world.Find("BranchCrush"), nullptr);

    // Freed, the chip falls into the empty cell under it.
    EXPECT_TRUE(w.RunUntil([&] { return At({0, 0})->chip() == chip; }, 120));
}

TEST_F(BranchTest, OneEffectiveHit) {
    NextEvent();
    branch->BlockCrush(false);
    branch->BlockCrush(true);
    EXPECT_EQ(session->score, SessionAssistant::scoreC);
    EXPECT_EQ(w.world.FindObjectsOfType<Branch>().size(), 0u);
}

TEST_F(BranchTest, IsProtectedInTheEventItWasMadeInUnlessForced) {
    branch->BlockCrush(false);
    EXPECT_EQ(cell->block.get(), branch);
    branch->BlockCrush(true);
    EXPECT_EQ(cell->block.get(), nullptr);
}

TEST_F(BranchTest, GivesTheGravityBackWhenRemovedWithoutAHit) {
    Engine::Destroy(&branch->gameObject());
    w.RunFrames(1);
    EXPECT_TRUE(cell->slotGravity->enabled());
}

TEST_F(BranchTest, BreakingItLightsTheCellsUnderIt) {
    At({0, 2})->generator = true;
    SlotGravity::Reshading();
    ASSERT_TRUE(At({0, 0})->GetShadow());
    NextEvent();
    branch->BlockCrush(false);
    EXPECT_FALSE(At({0, 1})->GetShadow());
    EXPECT_FALSE(At({0, 0})->GetShadow()) << "the shading must not still see the branch";
}

TEST_F(BranchTest, LiesAtARandomAngle) {
    std::vector<float> angles{branch->transform().localRotation};
    for (int i = 0; i < 4; ++i)
        angles.push_back(ContentAssistant::main->GetItem("Branch")->transform().localRotation);
    for (float a : angles) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    std::sort(angles.begin(), angles.end());
    EXPECT_NE(angles.front(), angles.back());
}

} // namespace
} // namespace Zelk::Testing
