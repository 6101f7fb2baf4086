// Blocks: one level per event unless forced, the break itself, and what the board sees of it.
#include "blockers/Block.h"
#include "blockers/BlockerWorld.h"
#include "engine/Animation.h"
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Zelk::Testing {
namespace {

using Engine::Animation;
using Engine::SpriteRenderer;

// Each test puts a block in the middle cell of a linked column of three, hits it directly through
// BlockCrush and reads back its level, picture, clip, sounds and score. The session's eventCount
// plays the part of the matches: NextEvent raises it, and hits between two such calls belong to
// one event. Make has to come first in a test, because the two helpers read through the block
// pointer it fills.
struct BlockTest : BlockerWorld {
    Block* block = nullptr;
    Slot* cell = nullptr;

    Block* Make(int level) {
        Column(0, 3);
        cell = At({0, 1});
        block = PutBlock<Block>("Block", cell, level);
        return block;
    }
    std::string Sprite() const { return block->GetComponent<SpriteRenderer>()->sprite; }
    bool Playing(const char* clip) const { return block->GetComponent<Animation>()->IsPlaying(clip); }
};

TEST_F(BlockTest, ShowsThePictureOfItsLevel) {
    Make(3);
    EXPECT_EQ(Sprite(), "Block3");
    EXPECT_EQ(block->GetLevels(), 3);
    EXPECT_TRUE(block->CanBeCrushedByNearSlot());
    EXPECT_FALSE(block->CanItContainChip());
}

TEST_F(BlockTest, TakesOneUnforcedHitPerEventAndForcedHitsOnTop) {
    Make(3);
    // Without this step the block would still be in the event it was made in, and the unforced
    // hits below would take nothing.
    NextEvent();
    block->BlockCrush(false); // two chips of one match beside it
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 2);
    EXPECT_EQ(Sprite(), "Block2");

    block->BlockCrush(true); // a bomb's ray in the same event
    EXPECT_EQ(block->level, 1);
    EXPECT_EQ(Sprite(), "Block1");

    // The level has gone 3, 2, 1 within one event, and this unforced hit leaves it at 1. The next
    // one counts because NextEvent comes before it.
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 1) << "the forced hit made this event the block's own";
    NextEvent();
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 0);
    EXPECT_EQ(cell->block.get(), nullptr);
}

TEST_F(BlockTest, IsProtectedInTheEventItWasMadeIn) {
    Make(2);
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 2);
    block->BlockCrush(true);
    EXPECT_EQ(block->level, 1);
}

TEST_F(BlockTest, FirstHitCracksItAndTheLastBreaksIt) {
    Make(2);
    NextEvent();
    block->BlockCrush(false);
    EXPECT_TRUE(Playing("BlockCrush"));
    EXPECT_EQ(Sounds("BlockHit"), 1);
    EXPECT_EQ(Sprite(), "Block1");
    EXPECT_EQ(session->score, 0) << "only the break scores";
    w.RunSeconds(1);

    NextEvent();
    block->BlockCrush(false);
    EXPECT_TRUE(block->destroying);
    EXPECT_TRUE(Playing("BlockDestroy"));
    EXPECT_EQ(Sounds("BlockCrush"), 1);
    EXPECT_EQ(session->score, SessionAssistant::scoreC);
    EXPECT_EQ(cell->block.get(), nullptr) << "the cell is free at once, before the clip ends";
    EXPECT_NE(w.world.Find("BlockCrushEffect"), nullptr);

    // The raw pointer can't tell when its object is destroyed, but the Ref turns false then, so
    // the wait ends on it.
    Engine::Ref<Block> ref = block;
    EXPECT_TRUE(w.RunUntil([&] { return !ref; }, 120)) << "the object goes once its clip has played";
}

TEST_F(BlockTest, IgnoresHitsWhileBreaking) {
    Make(1);
    NextEvent();
    block->BlockCrush(false);
    ASSERT_TRUE(block->destroying);
    // A new event rules out the limit of one unforced hit per event as the reason these hits are
    // ignored.
    NextEvent();
    block->BlockCrush(true);
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 0);
    EXPECT_EQ(session->score, SessionAssistant::scoreC);
    EXPECT_EQ(Sounds("BlockCrush"), 1);
}

TEST_F(BlockTest, ALevelAtZeroBeforeTheHitDoesNothingMore) {
    Make(1);
    // The break belongs to the hit that brings the level to exactly 0. Starting from 0, the hit
    // gives -1, so the block keeps its cell and nothing is scored.
    block->level = 0;
    NextEvent();
    block->BlockCrush(false);
    EXPECT_EQ(block->level, -1);
    EXPECT_FALSE(block->destroying);
    EXPECT_EQ(cell->block.get(), block);
    EXPECT_EQ(session->score, 0);
}

TEST_F(BlockTest, BreakingItLightsTheCellsUnderIt) {
    Make(1);
    At({0, 2})->generator = true;
    SlotGravity::Reshading();
    EXPECT_TRUE(At({0, 0})->GetShadow()) << "the block stops the generator's chips";
    NextEvent();
    // No call to Reshading follows the hit, so the shadows have to be cleared by the crush itself.
    block->BlockCrush(false);
    EXPECT_FALSE(At({0, 1})->GetShadow());
    EXPECT_FALSE(At({0, 0})->GetShadow());
}

} // namespace
} // namespace Zelk::Testing
