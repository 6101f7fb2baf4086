// The world's frame, clock, random numbers, input and its one-world-per-thread rule.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace Engine;

namespace {

// Uses two steps of different length, so the cap and the scale each show up on their own in the
// frame's delta and then together in the running totals.
TEST(Clock, ScaledTimeIsClampedAndScaledWhileUnscaledTimeIsAsStepped) {
    World world;
    world.Step(1.0);
    // A one-second step is longer than the cap of a third of a second, so game time moves on by
    // 1/3 while the unscaled delta keeps the full second.
    EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f);
    Time::SetTimeScale(0.5f);
    world.Step(0.1);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    // The game clock adds up the capped and scaled deltas, 0.3333 + 0.05 = 0.3833, while real time
    // adds the raw steps, 1.0 + 0.1 = 1.1.
    EXPECT_NEAR(world.time().time, 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 1.1, 1e-9);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(RandomNumbers, ReproducibleForASeedAndWithinBounds) {
    // Two generators share a seed and must agree draw for draw; the third has another seed and
    // needs to disagree only once in the 2000 rounds.
    Pcg32 a(42), b(42), c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(-3, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        differs |= x != c.Range(-3, 4);
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        seen.insert(x);
        const float f = a.Range(0.25f, 0.5f);
        // The result is dropped on purpose: this draw keeps b level with a, which has just drawn a
        // float. Without it the next integers would be compared at different points of the
        // sequence.
        b.Range(0.25f, 0.5f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 0.5f);
    }
    EXPECT_TRUE(differs);
    // The integer range leaves out its upper bound, so -3 to 4 gives the seven values -3 to 3. The
    // float range is allowed to reach its upper bound.
    EXPECT_EQ(seen.size(), 7u) << "every value of the range is drawn";
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its lower bound";
    // Bounds the wrong way round count as an empty range and give the first argument.
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomNumbers, TheAlgorithmIsFixed) {
    // The published PCG32 reference sequence for seed 42, stream 54 ...
    Pcg32 reference(42, 54);
    // Each call moves the generator on, so these checks hold only in this order and on a freshly
    // built generator.
    EXPECT_EQ(reference.Next(), 0xa15c02b7u);
    EXPECT_EQ(reference.Next(), 0x7b47f409u);
    EXPECT_EQ(reference.Next(), 0xba1d3330u);
    // ... and our default stream: these must never change, or recorded replays break.
    Pcg32 r(1);
    EXPECT_EQ(r.Next(), 0xf063dc4bu);
    EXPECT_EQ(r.Next(), 0xb1241f91u);
}

TEST(Inputs, EventsApplyAtStepAndAPressAndReleaseInOneFrameAreBothSeen) {
    World world;
    world.input().Push(InputEvent::MouseDown({10, 20}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "queued events wait for the frame";
    world.input().Push(InputEvent::MouseUp({12, 20}));
    world.Step();
    // Down and up are remembered for the whole frame, while the held state and the position are
    // those after the last event: not held, at (12, 20). A quick click is therefore not lost
    // between two frames.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(12, 20));
    // A step without new events clears both one-frame flags.
    world.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// All three events are queued before the first step, yet each step lets through one phase, so game
// code that looks once per frame still sees the touch begin, move and end.
TEST(Inputs, AFingerShowsOnePhasePerFrame) {
    World world;
    world.input().Push(InputEvent::TouchBegan(0, {1, 1}));
    world.input().Push(InputEvent::TouchMoved(0, {5, 1}));
    world.input().Push(InputEvent::TouchEnded(0, {5, 1}));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position of the frame before: 5 - 1 = 4 across, nothing up.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 0));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch was still listed during its own frame; it leaves the list one step later.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Inputs, ScreenSizeDefaultsToThePortraitReferenceAndFollowsResizes) {
    World world;
    // The size can be read before any step has run.
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    world.input().Push(InputEvent::Resize(540, 960));
    world.Step();
    EXPECT_EQ(Screen::width(), 540);
}

TEST(Worlds, OneLiveWorldPerThread) {
    World world;
    EXPECT_THROW(World second, std::logic_error);
    // The failed construction must leave the first world registered as the current one.
    EXPECT_EQ(&World::Current(), &world);
}

TEST(Worlds, ResetHooksRunWhenAWorldIsCreated) {
    // Static storage lets the captureless hook reach the variable, and being thread-local gives
    // each thread its own copy, in line with one world per thread.
    static thread_local int classWide = 0;
    World::AddResetHook([] { classWide = 0; });
    {
        World world;
        classWide = 7;
    }
    EXPECT_EQ(classWide, 0) << "tearing a world down resets class-wide state too";
    // Set while no world is alive, so only the creation of the next one can bring it back to 0.
    classWide = 3;
    World world;
    EXPECT_EQ(classWide, 0);
}

// Counts its own updates, one per step, so a test can read from it how many frames its world ran.
struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Worlds, TwoWorldsOnTwoThreadsStepIndependently) {
    // Everything happens inside one call because a world belongs to the thread that made it. The
    // results leave through pointers, as std::thread discards a return value, and are copied out
    // before the world is destroyed.
    auto run = [](int frames, std::uint64_t seed, int* updates, int* draw) {
        World world({seed});
        Counter* c = world.CreateObject("c")->AddComponent<Counter>();
        for (int i = 0; i < frames; ++i)
            world.Step();
        *updates = c->updates;
        *draw = Random::Range(0, 1000000);
    };
    int u1 = 0, u2 = 0, d1 = 0, d2 = 0;
    std::thread a(run, 100, 5, &u1, &d1);
    std::thread b(run, 250, 5, &u2, &d2);
    a.join();
    b.join();
    EXPECT_EQ(u1, 100);
    EXPECT_EQ(u2, 250);
    int u3 = 0, d3 = 0;
    // Repeats the first thread's seed and frame count on the test's own thread with no other world
    // running, so an equal draw shows that the neighbour had no influence.
    run(100, 5, &u3, &d3);
    EXPECT_EQ(d1, d3) << "a world's draws depend only on its own seed and steps";
}

TEST(Debugging, PanelKeepsValuesByKeyAndRunsActions) {
    World world;
    DebugPanel::Log("Busy", "Session", 3);
    DebugPanel::Log("Busy", "Session", true);
    bool ran = false;
    DebugPanel::AddDelegate("Win", [&] { ran = true; });
    ASSERT_NE(world.debugPanel().Find("Busy"), nullptr);
    EXPECT_EQ(*world.debugPanel().Find("Busy"), "true");
    // A value logged again as it stands, in another group, under another key in between, or as another
    // type with the same bits, reads as the last one logged.
    const std::string dozen = "12";
    for (int frame = 0; frame < 3; ++frame) {
        DebugPanel::Log("Moves", "Session", 12);
        DebugPanel::Log("Seed", "World", 12.5);
        DebugPanel::Log("Status", "Session", dozen);
    }
    DebugPanel::Log("Moves", "Items", 12u);
    DebugPanel::Log("Seed", "World", 12.25f);
    DebugPanel::Log("Status", "Session", "on");
    const std::vector<DebugPanel::Value>& values = world.debugPanel().values();
    // Busy, Moves, Seed and Status: logging a key again replaces its value and group but keeps its
    // place, so the indexes below follow the order of first logging.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[1].key, "Moves");
    EXPECT_EQ(values[1].group, "Items");
    EXPECT_EQ(values[1].value, "12");
    EXPECT_EQ(values[2].value, "12.25");
    EXPECT_EQ(values[3].value, "on");
    EXPECT_TRUE(world.debugPanel().Invoke("Win"));
    EXPECT_TRUE(ran);
    // An unknown action is reported by the return value.
    EXPECT_FALSE(world.debugPanel().Invoke("Lose"));
}

// A watched value is read when the panel is refreshed and at no other time (a panel nobody looks at costs
// nothing), shows the value of that moment, and goes with its owner.
TEST(Debugging, WatchedValuesAreReadOnlyWhenThePanelIsRefreshed) {
    World world;
    Counter* c = world.CreateObject("c")->AddComponent<Counter>();
    int reads = 0;
    // The watch is tied to the counter as its owner, and the callback gets that owner and the
    // panel handed in on each refresh.
    DebugPanel::Watch(*c, [&reads](Counter& counter, DebugPanel& panel) {
        ++reads;
        panel.Set("Updates", "Test", counter.updates);
    });
    for (int i = 0; i < 5; ++i)
        world.Step();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(world.debugPanel().Find("Updates"), nullptr);
    world.debugPanel().Refresh();
    EXPECT_EQ(reads, 1);
    ASSERT_NE(world.debugPanel().Find("Updates"), nullptr);
    EXPECT_EQ(*world.debugPanel().Find("Updates"), "5");
    world.Step();
    world.debugPanel().Refresh();
    EXPECT_EQ(*world.debugPanel().Find("Updates"), "6");
    Destroy(&c->gameObject());
    world.Step();
    world.debugPanel().Refresh();
    world.debugPanel().Refresh();
    // The two reads are those made before the owner was destroyed; neither of the later refreshes
    // called the callback.
    EXPECT_EQ(reads, 2) << "a watch whose owner is gone is dropped";
    EXPECT_EQ(*world.debugPanel().Find("Updates"), "6") << "the last value read stays";
}

} // namespace
