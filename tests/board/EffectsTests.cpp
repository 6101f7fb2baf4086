// The small components that animate and layer the game's visuals.
#include "audio/AudioAssistant.h"
#include "board/AnimationSpeed.h"
#include "board/BoardComponents.h"
#include "board/ChipAnimationEvent.h"
#include "board/Gradient.h"
#include "board/LinearAnimatior.h"
#include "board/ParticleEffect.h"
#include "board/SetSortingLayer.h"
#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/GameStart.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace Zelk;
using Engine::Color;
using Engine::Vector3;

namespace {

// Puts each visual component on bare objects in an empty world, runs frames or seconds, and reads
// back what it wrote to the renderer, animation or graphic beside it. The fixture declares its
// Registration before its TestWorld, and members are built in that order, so the types are
// registered before the world exists. Fields are set after AddComponent and before the first
// frame, which is when the components are expected to act on them. Times and amounts are chosen so
// that each expected value can be worked out by hand.
struct Registration {
    Registration() { GameStart::RegisterAll(); }
};

struct EffectsTest : ::testing::Test {
    Registration registration;
    Testing::TestWorld w;

    Engine::GameObject* Make(const char* name) { return w.world.CreateObject(name); }
};

TEST_F(EffectsTest, AParticleEffectRemovesItselfOnceItsParticlesAreDone) {
    auto make = [&](bool kill) {
        Engine::GameObject* o = Make("Sparks");
        auto* ps = o->AddComponent<Engine::ParticleSystem>();
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        auto* effect = o->AddComponent<ParticleEffect>();
        effect->killAfterLifetime = kill;
        effect->sortingLayer = "Effects";
        effect->sortingOrder = 4;
        // A Ref turns false once its object is destroyed, so the test can still ask about the
        // effect afterwards, which a plain pointer would not allow.
        return Engine::Ref<Engine::GameObject>(o);
    };
    const Engine::Ref<Engine::GameObject> killed = make(true);
    const Engine::Ref<Engine::GameObject> kept = make(false);
    Engine::Time::SetTimeScale(0.5f); // game time, not real time
    // The emission of 1 s and the last particle's 0.5 s make 1.5 s of game time, or 3 s at half
    // speed. The checks at 2.9 s and 3.1 s stand on either side of that.
    w.RunSeconds(2.9);
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->GetComponent<Engine::ParticleSystem>()->sortingLayerName, "Effects");
    EXPECT_EQ(killed->GetComponent<Engine::ParticleSystem>()->sortingOrder, 4);
    w.RunSeconds(0.2);
    EXPECT_FALSE(killed) << "1.5 s of game time after it started";
    w.RunSeconds(5);
    EXPECT_TRUE(kept);
}

TEST_F(EffectsTest, AnUnparentedParticleEffectJoinsTheBoardWhereItIs) {
    Engine::GameObject* slots = Make("Slots");
    slots->transform().localPosition = {1, 2, 0};
    slots->transform().localScale = {0.5f, 0.5f, 1};
    Engine::GameObject* o = Make("Sparks");
    o->transform().localPosition = {3, 3, 0};
    o->AddComponent<Engine::ParticleSystem>();
    o->AddComponent<ParticleEffect>();
    w.RunFrames(1);
    // Joining keeps the world position: under a parent at (1, 2) with scale 0.5, the point (3, 3)
    // becomes local (4, 2). With the parent moved to the origin, that local point lands at (2, 1).
    EXPECT_EQ(o->transform().parent(), &slots->transform());
    EXPECT_EQ(o->transform().position(), Vector3(3, 3, 0));
    slots->transform().localPosition = {0, 0, 0};
    EXPECT_EQ(o->transform().position(), Vector3(2, 1, 0)) << "it moves with the board";
}

TEST_F(EffectsTest, SetSortingLayerPicksTheRendererByType) {
    struct Case {
        SortingLayerType type;
        bool sprite, particles;
    };
    // Both renderers sit on the same object, so each case also shows that the one not chosen is
    // left alone; Trail touches neither.
    const Case cases[] = {{SortingLayerType::Mesh, true, false},
                          {SortingLayerType::Particle, false, true},
                          {SortingLayerType::Trail, false, false}};
    for (const Case& c : cases) {
        Engine::GameObject* o = Make("Layered");
        auto* ps = o->AddComponent<Engine::ParticleSystem>();
        auto* sprite = o->AddComponent<Engine::SpriteRenderer>();
        auto* setter = o->AddComponent<SetSortingLayer>();
        setter->type = c.type;
        setter->sortingLayerName = "Foreground";
        setter->sortingOrder = 7;
        w.RunFrames(1);
        EXPECT_EQ(sprite->sortingLayerName == "Foreground", c.sprite) << static_cast<int>(c.type);
        EXPECT_EQ(ps->sortingLayerName == "Foreground", c.particles) << static_cast<int>(c.type);
        setter->sortingOrder = 9;
        // Refresh applies the new order at once; no frame runs between the change and the checks.
        setter->Refresh();
        EXPECT_EQ(sprite->sortingOrder == 9, c.sprite);
        EXPECT_EQ(ps->sortingOrder == 9, c.particles);
    }
}

TEST_F(EffectsTest, AnimationSpeedStartsTheDefaultClipPartWayAtItsSpeed) {
    Engine::AnimationClip idle;
    idle.name = "JellyIdle";
    idle.length = 2;
    idle.wrapMode = Engine::WrapMode::Loop;
    Engine::GameObject* o = Make("Jelly");
    auto* anim = o->AddComponent<Engine::Animation>();
    anim->AddClip(idle, "JellyIdle");
    anim->clip = "JellyIdle";
    anim->Play();
    auto* speed = o->AddComponent<AnimationSpeed>();
    // The offset is a share of the clip and not seconds: 0.5 of a clip 2 s long starts it at 1 s.
    speed->offset = 0.5f;
    speed->speed = 2;
    speed->realTimeScale = true;
    w.RunFrames(1);
    // The test never sets state; the component took the clip's name from the animation.
    EXPECT_EQ(speed->state, "JellyIdle");
    const Engine::AnimationState* state = anim->GetState("JellyIdle");
    EXPECT_FLOAT_EQ(state->speed, 2);
    EXPECT_NEAR(state->time, 1.0f + 2.0f / 60, 1e-5f) << "half-way, then one frame at double speed";

    anim->SetEnabled(false);
    w.RunFrames(1);
    EXPECT_TRUE(anim->enabled()) << "kept switched on";
}

TEST_F(EffectsTest, LinearAnimatiorPlacesEachChannelsPhaseAndRunsWhileTheGameIsStopped) {
    constexpr float quarter = std::numbers::pi_v<float> / 2; // a frequency of a quarter wave per second
    auto make = [&](auto setup) {
        Engine::GameObject* o = Make("Decoration");
        // The resting values are not zero, so a component that replaced them instead of moving
        // around them would be caught.
        o->transform().localRotation = 10;
        o->transform().localScale = {2, 2, 1};
        o->transform().localPosition = {1, 1, 0.5f};
        setup(*o->AddComponent<LinearAnimatior>());
        return &o->transform();
    };
    Engine::Transform* spinning = make([](LinearAnimatior& a) {
        a.rotZ = true;
        // 10 degrees at rest plus 90 in one second gives 100.
        a.rotZvelocity = 90;
    });
    Engine::Transform* rocking = make([&](LinearAnimatior& a) {
        a.rotZ = true;
        a.rotZampl = 10;
        a.rotZfreq = quarter;
        // After one second the sine is of π, which is 0, so the rotation is back at 10. A phase
        // added outside the product would give about 15.4.
        a.rotZphase = 1; // inside the product: sin(π/2 × (1 + t))
    });
    Engine::Transform* breathing = make([&](LinearAnimatior& a) {
        a.sizeX = true;
        a.sizeXampl = 0.5f;
        a.sizeXfreq = quarter;
        // After one second this is 2 + 0.5 × sin(2.571), about 2.27. A phase inside the product
        // would give 2, so this channel and the rotation cannot share one formula.
        a.sizeXphase = 1; // added after it: sin(1 + π/2 × t)
    });
    Engine::Transform* bobbing = make([&](LinearAnimatior& a) {
        a.posY = true;
        a.posYampl = 1;
        a.posYfreq = quarter;
        // The sine alone lifts y from 1 to 2 after one second; with the velocity counted it would
        // be 7.
        a.posYvelocity = 5; // no effect
    });
    Engine::Time::SetTimeScale(0);
    w.RunSeconds(1);
    EXPECT_NEAR(spinning->localRotation, 100, 1e-3f) << "a quarter turn in one second of real time";
    EXPECT_NEAR(rocking->localRotation, 10, 1e-3f);
    EXPECT_NEAR(breathing->localScale.x, 2 + 0.5f * std::sin(1 + quarter), 1e-4f);
    EXPECT_FLOAT_EQ(breathing->localScale.y, 2);
    EXPECT_NEAR(bobbing->localPosition.y, 2, 1e-4f);
    EXPECT_FLOAT_EQ(bobbing->localPosition.x, 1);
    EXPECT_FLOAT_EQ(bobbing->localPosition.z, 0.5f);
}

TEST_F(EffectsTest, ChipClipsPlayAnotherClipASoundAndRemoveTheChip) {
    Engine::GameObject* service = Make("AudioAssistant");
    service->AddComponent<Engine::AudioSource>();
    service->AddComponent<Engine::AudioSource>();
    service->AddComponent<AudioAssistant>()->sounds = {{"ChipHit", {"ChipHit"}}};

    Engine::AnimationClip pop;
    pop.name = "Pop";
    pop.length = 0.2f;
    // Each event holds its time, the method to call and that method's argument. The sound plays at
    // 0.05 s, and at 0.1 s Vanish takes over from Pop.
    pop.events = {{0.05f, "SoundShot", "ChipHit"}, {0.1f, "PlayAnimation", "Vanish"}};
    Engine::AnimationClip vanish;
    vanish.name = "Vanish";
    vanish.length = 0.5f;
    // Vanish starts at 0.1 s, so this comes at about 0.4 s. The check at 0.5 s lies before the
    // clip's own end at 0.6 s, so it is the event that removes the chip.
    vanish.events = {{0.3f, "DestroySelf", ""}};
    Engine::GameObject* chip = Make("Chip");
    auto* anim = chip->AddComponent<Engine::Animation>();
    anim->AddClip(pop, "Pop");
    anim->AddClip(vanish, "Vanish");
    chip->AddComponent<ChipAnimationEvent>();
    const Engine::Ref<Engine::GameObject> alive(chip);
    anim->Play("Pop");
    w.RunSeconds(0.15);
    EXPECT_EQ(w.world.audioLog().Count("ChipHit"), 1);
    EXPECT_TRUE(anim->IsPlaying("Vanish"));
    w.RunSeconds(0.35);
    EXPECT_FALSE(alive);
}

TEST_F(EffectsTest, AVerticalGradientRunsFromTheStartColourAtTheTopToTheEndColourAtTheBottom) {
    Engine::GameObject* o = Make("Label");
    auto* text = o->AddComponent<Engine::Text>();
    auto* gradient = o->AddComponent<Gradient>();
    w.RunFrames(1);
    // The corner colours are optional and absent until the gradient writes them, so this must hold
    // before they are read.
    ASSERT_TRUE(text->cornerColors);
    EXPECT_EQ(text->cornerColors->topLeft, Color::white());
    EXPECT_EQ(text->cornerColors->topRight, Color::white());
    EXPECT_EQ(text->cornerColors->bottomLeft, Color(0, 0, 0, 1));
    EXPECT_EQ(text->cornerColors->bottomRight, Color(0, 0, 0, 1));

    // With Offset 0.5 everything in the lower half is the end colour.
    gradient->Offset = 0.5f;
    std::vector<Gradient::Vertex> column;
    // The heights are shares 0, 0.25, 0.5, 0.75 and 1 of the column, enough to see the blend
    // between the corners.
    for (float y : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f})
        column.push_back({{5, y}, Color::white()});
    gradient->ModifyMesh(column);
    // The offset is taken off the share: 0.75 gives 0.25 and the top gives 0.5, so the top is no
    // longer pure white. Colours are rounded to 255 steps: 63.75 becomes 64 and 127.5 becomes 128.
    const float expected[] = {0, 0, 0, 64.0f / 255, 128.0f / 255};
    for (std::size_t i = 0; i < column.size(); ++i)
        EXPECT_NEAR(column[i].color.r, expected[i], 1e-6f) << "vertex at share " << i * 0.25f;

    gradient->GradientType = Gradient::Type::Horizontal;
    gradient->Offset = 0;
    gradient->StartColor = {1, 0, 0, 1};
    gradient->EndColor = {0, 0, 1, 1};
    w.RunFrames(1);
    EXPECT_EQ(text->cornerColors->topLeft, Color(1, 0, 0, 1));
    EXPECT_EQ(text->cornerColors->bottomRight, Color(0, 0, 1, 1));

    // Corners that something else wrote over are the gradient's again in the next frame; with a type that
    // is neither of the two the corners follow the element's own colour.
    text->cornerColors->topLeft = Color(0, 1, 0, 1);
    w.RunFrames(1);
    EXPECT_EQ(text->cornerColors->topLeft, Color(1, 0, 0, 1));
    gradient->GradientType = static_cast<Gradient::Type>(2);
    // Two colours in turn show that the corners follow each change and do not keep the first
    // colour they saw.
    for (const Color plain : {Color(0, 1, 0, 1), Color(0, 0, 1, 0.5f)}) {
        text->color = plain;
        w.RunFrames(1);
        EXPECT_EQ(text->cornerColors->bottomRight, plain);
    }

    gradient->SetEnabled(false);
    // No frame runs before this check: switching off has to clear the corners at once.
    EXPECT_FALSE(text->cornerColors) << "switched off, the label shows its own colour";

    // The element removed, the graphic that takes its place is the one coloured.
    gradient->SetEnabled(true);
    Engine::Destroy(text);
    // Added before any frame has run since the Destroy, so the gradient has to let go of the text
    // and find the image within the next one.
    auto* image = o->AddComponent<Engine::Image>();
    w.RunFrames(1);
    EXPECT_TRUE(image->cornerColors);
}

} // namespace
