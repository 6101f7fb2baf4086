// How routines start, wait, nest and stop, frame by frame.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A component whose routines write what they do into a shared log, one entry per step.
struct Recorder : Component {
    // Borrowed from the fixture, which must set it before a routine starts, since Note uses it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    // The frame number is added to each entry, so comparing logs checks timing as well as order:
    // "a0@0" was written before any frame ran.
    void Note(const std::string& what) { log->push_back(what + "@" + std::to_string(Time::frameCount())); }
};

// The name is taken by value because a coroutine keeps its parameters across suspensions, and a
// reference could outlive the caller's string. Two steps give three entries: a0, a1 and aend.
Routine Steps(Recorder* r, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        r->Note(name + std::to_string(i));
        co_await NextFrame();
    }
    r->Note(name + "end");
}

Routine WaitSeconds(Recorder* r, double seconds) {
    co_await Seconds(seconds);
    r->Note("due");
}

Routine WaitReal(Recorder* r, double seconds) {
    co_await RealSeconds(seconds);
    r->Note("due");
}

Routine Parent(Recorder* r) {
    r->Note("parent");
    const std::string child = "child";
    co_await Steps(r, child, 2);
    r->Note("parent-after");
}

Routine AwaitHandle(Recorder* r, RoutineHandle h) {
    co_await h;
    r->Note("released");
}

// Never finishes by itself, so whatever ends it must come from outside.
Routine Forever(Recorder* r, std::string name) {
    for (;;) {
        r->Note(name);
        co_await NextFrame();
    }
}

Routine StopsAllFromInside(Recorder* r) {
    r->Note("before");
    r->StopAllCoroutines();
    r->Note("goes-on-to-suspension");
    co_await NextFrame();
    r->Note("never");
}

struct RoutineTest : ::testing::Test {
    Zelk::Testing::TestWorld w;
    std::vector<std::string> log;
    Recorder* r = nullptr;
    void SetUp() override {
        r = w.world.CreateObject("recorder")->AddComponent<Recorder>();
        r->log = &log;
    }
    using Log = std::vector<std::string>;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndTheNextInTheFollowingFrame) {
    r->StartCoroutine(Steps(r, "a", 2));
    EXPECT_EQ(log, (Log{"a0@0"}));
    w.RunFrames(3);
    EXPECT_EQ(log, (Log{"a0@0", "a1@1", "aend@2"}));
}

// The due frame is the wait divided by the frame time, rounded up: 0.15 s at 0.02 s a frame is
// 7.5, so frame 8. A wait of zero still takes one frame.
TEST_F(RoutineTest, TimedWaitsAreDueAtTheFirstFrameAtOrPastTheirTime) {
    struct Case {
        double frameTime;
        double seconds;
        int dueFrame;
    };
    for (const Case c :
         {Case{1.0 / 60, 1.0, 60}, Case{0.02, 0.15, 8}, Case{0.1, 0.1, 1}, Case{0.02, 0.0, 1},
          // A delay written as a float lies a little past its decimal: 0.1f is still six frames at 60.
          Case{1.0 / 60, static_cast<double>(0.1f), 6}}) {
        log.clear();
        // Restarts the numbering so that each case's due frame counts from its own start.
        World::Current().time().frameCount = 0;
        r->StartCoroutine(WaitSeconds(r, c.seconds));
        // Two frames more than needed, so that an entry written twice would show up.
        for (int i = 0; i < c.dueFrame + 2; ++i)
            w.world.Step(c.frameTime);
        EXPECT_EQ(log, (Log{"due@" + std::to_string(c.dueFrame)})) << c.frameTime << " " << c.seconds;
    }
}

// At 60 frames a second half a second is 30 frames. The real wait starts at frame 100 and is due
// at 130. The game wait has made no progress by then, so it needs its full 30 frames once the
// scale is back at 1, and ends at 160.
TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroButRealTimeRuns) {
    Time::SetTimeScale(0);
    r->StartCoroutine(WaitSeconds(r, 0.5));
    w.RunFrames(100);
    EXPECT_TRUE(log.empty());
    r->StartCoroutine(WaitReal(r, 0.5));
    w.RunFrames(30);
    EXPECT_EQ(log, (Log{"due@130"}));
    Time::SetTimeScale(1);
    w.RunFrames(30);
    EXPECT_EQ(log, (Log{"due@130", "due@160"}));
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsChildEnds) {
    r->StartCoroutine(Parent(r));
    w.RunFrames(3);
    EXPECT_EQ(log, (Log{"parent@0", "child0@0", "child1@1", "childend@2", "parent-after@2"}));
}

// The parent is stopped while it waits inside its child. The count of zero shows that neither of
// them is left in the world.
TEST_F(RoutineTest, ChildDiesWithItsParent) {
    RoutineHandle h = r->StartCoroutine(Parent(r));
    w.RunFrames(1);
    r->StopCoroutine(h);
    w.RunFrames(3);
    EXPECT_EQ(log, (Log{"parent@0", "child0@0", "child1@1"}));
    EXPECT_TRUE(h.IsEnded());
    EXPECT_EQ(w.world.routineCount(), 0u);
}

TEST_F(RoutineTest, WaiterResumesWhenTheAwaitedRoutineEndsOrIsStopped) {
    RoutineHandle ends = r->StartCoroutine(Steps(r, "a", 1));
    r->StartCoroutine(AwaitHandle(r, ends));
    w.RunFrames(2);
    EXPECT_EQ(log, (Log{"a0@0", "aend@1", "released@1"}));

    // Frames go on counting from the first half, so this part starts at frame 2. The routine is
    // stopped between frames 3 and 4, and its waiter goes on in frame 4.
    log.clear();
    RoutineHandle forever = r->StartCoroutine(Forever(r, "f"));
    r->StartCoroutine(AwaitHandle(r, forever));
    w.RunFrames(1);
    r->StopCoroutine(forever);
    w.RunFrames(1);
    EXPECT_EQ(log, (Log{"f@2", "f@3", "released@4"}));
}

// The other routine has already run its first step when the stop comes, hence its single entry.
// The stopping routine is cut off at its next co_await, so "never" is not logged.
TEST_F(RoutineTest, StopAllFromInsideARoutineRunsOnToItsSuspension) {
    r->StartCoroutine(Forever(r, "other"));
    r->StartCoroutine(StopsAllFromInside(r));
    w.RunFrames(3);
    EXPECT_EQ(log, (Log{"other@0", "before@0", "goes-on-to-suspension@0"}));
    EXPECT_EQ(w.world.routineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    r->StartCoroutine(Forever(r, "f"));
    r->SetEnabled(false);
    w.RunFrames(1);
    EXPECT_EQ(log.size(), 2u) << "disabling a component keeps its routines";

    r->gameObject().SetActive(false);
    w.RunFrames(2);
    EXPECT_EQ(log.size(), 2u);
    // Starting on an inactive object gives a handle that has already ended, and the routine's
    // first step does not run.
    EXPECT_TRUE(r->StartCoroutine(Forever(r, "refused")).IsEnded());

    // Reactivating does not bring the old routine back: the last entry stays g@3, from the one
    // started now, through both frames after Destroy.
    r->gameObject().SetActive(true);
    r->StartCoroutine(Forever(r, "g"));
    Destroy(&r->gameObject());
    w.RunFrames(2);
    EXPECT_EQ(log.back(), "g@3");
    EXPECT_EQ(w.world.routineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckAtOnceThenOncePerFrame) {
    int counter = 0;
    // The pointers are passed as parameters because those are kept with the coroutine, while
    // captures would belong to the lambda object.
    auto routine = [](Recorder* rec, int* c) -> Routine {
        co_await WaitUntil([c] { return *c >= 2; });
        rec->Note("until");
        co_await WaitWhile([c] { return *c < 4; });
        rec->Note("while");
        co_await WaitUntil([] { return true; });
        rec->Note("at-once");
    };
    r->StartCoroutine(routine(r, &counter));
    for (int i = 0; i < 6; ++i) {
        // Raised before each frame, so the counter equals the frame number. The first wait ends at
        // 2 and the second at 4; the third condition already holds, so its entry falls in frame 4
        // too.
        ++counter;
        w.RunFrames(1);
    }
    EXPECT_EQ(log, (Log{"until@2", "while@4", "at-once@4"}));
}

TEST_F(RoutineTest, DueRoutinesResumeInStartOrder) {
    r->StartCoroutine(Steps(r, "a", 1));
    r->StartCoroutine(Steps(r, "b", 1));
    r->StartCoroutine(Steps(r, "c", 1));
    w.RunFrames(1);
    EXPECT_EQ(log, (Log{"a0@0", "b0@0", "c0@0", "aend@1", "bend@1", "cend@1"}));
}

TEST_F(RoutineTest, AnExceptionInAChildReachesTheAwaitingParent) {
    // Waits a frame before throwing, so the exception arises while the parent is suspended and not
    // during the start.
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken");
    };
    // Takes the child by value and moves it into the co_await, so the parent owns the routine it
    // waits for.
    auto catcher = [](Recorder* rec, Routine child) -> Routine {
        try {
            co_await std::move(child);
        } catch (const std::runtime_error& e) {
            rec->Note(e.what());
        }
    };
    r->StartCoroutine(catcher(r, thrower()));
    w.RunFrames(1);
    EXPECT_EQ(log, (Log{"broken@1"}));
}

} // namespace
