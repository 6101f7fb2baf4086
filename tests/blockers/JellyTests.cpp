// Jelly: a layer per hit, every hit counted, and the last layer's exit.
#include "blockers/BlockerWorld.h"
#include "blockers/Jelly.h"
#include "board/AnimationSpeed.h"
#include "engine/Animation.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Zelk::Testing {
namespace {

using Engine::Animation;

// Jellies are taken from the catalogue, laid on a cell and hit directly through JellyCrush. No
// test moves the event counter, because a jelly loses a layer for each hit whatever the event.
// Make builds a single cell and sets the cell's jelly pointer itself, since PutLayer only parents
// the object; Sprite and Playing then read through the pointer Make stored. The wobble test does
// without Make and lays two jellies on a column of its own.
struct JellyTest : BlockerWorld {
    Slot* cell = nullptr;
    Jelly* jelly = nullptr;

    Jelly* Make(const std::string& item) {
        Column(0, 1);
        cell = At({0, 0});
        jelly = PutLayer<Jelly>(item, cell);
        cell->jelly = jelly;
        return jelly;
    }
    std::string Sprite() const { return jelly->sr->sprite; }
    bool Playing(const char* clip) const { return jelly->GetComponent<Animation>()->IsPlaying(clip); }
};

TEST_F(JellyTest, TheTemplatesCarryTheirLayers) {
    Make("SingleLayerJelly");
    EXPECT_EQ(jelly->level, 1);
    EXPECT_EQ(Sprite(), "Jelly1");
    // This second jelly shares the cell but is not linked to it, which is enough for reading its
    // level and picture.
    auto* two = PutLayer<Jelly>("Jelly", cell);
    EXPECT_EQ(two->level, 2);
    EXPECT_EQ(two->sr->sprite, "Jelly2");
}

TEST_F(JellyTest, LosesALayerPerHitThenGoes) {
    Make("Jelly");
    jelly->JellyCrush();
    EXPECT_EQ(jelly->level, 1);
    EXPECT_EQ(Sprite(), "Jelly1");
    EXPECT_TRUE(Playing("JellyCrush"));
    EXPECT_EQ(Sounds("JellyrHit"), 1);
    w.RunSeconds(1);

    jelly->JellyCrush();
    EXPECT_TRUE(Playing("BlockDestroy"));
    EXPECT_EQ(Sounds("JellyCrush"), 1);
    EXPECT_NE(w.world.Find("JellyCrushEffect"), nullptr);
    EXPECT_EQ(cell->jelly.get(), jelly) << "the jelly stays until its clip has played";
    // The test never clears cell->jelly; it turns false when the jelly object is destroyed.
    EXPECT_TRUE(w.RunUntil([&] { return !cell->jelly; }, 120));
    EXPECT_EQ(w.world.FindObjectsOfType<Jelly>().size(), 0u);
}

TEST_F(JellyTest, TwoHitsInOneEventTakeTwoLayers) {
    Make("Jelly");
    jelly->JellyCrush(); // the match
    // No time passes between the hits, so the level goes from 2 to 0 while the first clip has only
    // just started, and the exit clip must still take over.
    jelly->JellyCrush(); // a bomb in the same event
    EXPECT_TRUE(jelly->destroying);
    EXPECT_TRUE(Playing("BlockDestroy"));
}

TEST_F(JellyTest, HitsOnAJellyOnItsWayOutDoNothing) {
    Make("SingleLayerJelly");
    jelly->JellyCrush();
    jelly->JellyCrush();
    jelly->JellyCrush();
    w.RunFrames(1);
    // The first hit takes the only layer and the other two find the jelly already leaving. A
    // second effect would raise this count above 1.
    EXPECT_EQ(w.world.FindObjectsOfType<Engine::ParticleSystem>().size(), 1u) << "one crush effect";
    EXPECT_TRUE(w.RunUntil([&] { return !cell->jelly; }, 120));
}

TEST_F(JellyTest, ALevelSetAfterItWasMadeShowsFromTheNextFrame) {
    Make("Jelly");
    jelly->level = 1;
    w.RunFrames(1);
    EXPECT_EQ(Sprite(), "Jelly1");
    jelly->level = 7; // more layers than pictures: the thickest one
    // The hit takes 7 to 6, and with pictures for two layers the sprite stays at Jelly2. No frame
    // runs before the check, so JellyCrush updates the picture itself.
    jelly->JellyCrush();
    EXPECT_EQ(jelly->level, 6);
    EXPECT_EQ(Sprite(), "Jelly2");
}

TEST_F(JellyTest, NeighbouringJelliesWobbleOutOfStep) {
    Column(0, 2);
    std::vector<AnimationSpeed*> speeds;
    for (int y = 0; y < 2; ++y) {
        Jelly* j = PutLayer<Jelly>("Jelly", At({0, y}));
        auto* body = j->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        auto* s = body->gameObject().GetComponent<AnimationSpeed>();
        ASSERT_NE(s, nullptr) << "the idle child gets its own speed";
        EXPECT_EQ(j->GetComponent<AnimationSpeed>(), nullptr) << "not the crush player";
        EXPECT_GE(s->speed, 0.4f);
        EXPECT_LE(s->speed, 0.8f);
        EXPECT_GE(s->offset, 0.0f);
        EXPECT_LE(s->offset, 1.0f);
        speeds.push_back(s);
    }
    EXPECT_NE(speeds[0]->speed, speeds[1]->speed);
    // The component holds the chosen speed, but the clip plays at the speed of its animation
    // state, which is compared after a frame has run.
    w.RunFrames(1);
    const auto* idle = speeds[0]->anim->GetState("JellyIdle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(speeds[0]->anim->IsPlaying("JellyIdle"));
    EXPECT_FLOAT_EQ(idle->speed, speeds[0]->speed);
}

} // namespace
} // namespace Zelk::Testing
