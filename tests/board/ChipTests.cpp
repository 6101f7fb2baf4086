// The chip object: falling and pushing physics, the busy registers, destruction and hiding, and what
// matching and move search read from a chip.
#include "blockers/IBlock.h"
#include "board/AnimationAssistant.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Zelk;
using Engine::Vector3;
using nlohmann::json;
using Zelk::Testing::GameWorld;

namespace {

// With this option chips still fall, slide and are destroyed frame by frame, so the tests below
// can step the physics by hand. The falling-speed test builds its own options because it also
// needs a fixed frame time.
const Testing::GameWorldOptions quiet{.sessionRoutines = false};

// Builds a board one cell wide, with one string per row. The first string is the top row, so in a
// column of 12 the front entry is cell (0, 11) and the last is (0, 0).
std::vector<std::string> Column(int height, const std::string& cell) {
    return std::vector<std::string>(static_cast<std::size_t>(height), cell);
}

// At 0.02 s a frame the speed grows by 0.4 each moving frame. Frame 42 gives 16.8, and frame 43
// would give 17.2, so that is the first one held at 17.
TEST(ChipPhysics, FallingSpeedReachesItsCapAfter43MovingFrames) {
    GameWorld w{{.frameTime = 0.02, .sessionRoutines = false}};
    std::vector<std::string> chips = Column(12, "-");
    // Only the top cell gets a chip, so nothing below it shortens the fall of eleven cells.
    chips.front() = "1";
    w.StartLevel(GameWorld::Level(Column(12, "."), {{"board", {{"chips", chips}}}}));
    ASSERT_TRUE(w.RunUntilBuilt());
    const Engine::Ref<Chip> chip = GameWorld::ChipAt({0, 11});
    ASSERT_TRUE(chip);
    std::vector<float> speeds;
    // Both conditions are needed: the slot test keeps the loop from ending before the fall has
    // begun, and the busy test keeps it going until the chip has come to rest. The limit of 200
    // frames stops a chip that never lands from hanging the test.
    for (int frame = 0; frame < 200 && !(chip->slot == GameWorld::SlotAt({0, 0}) && !chip->busy()); ++frame) {
        w.RunFrames(1);
        // Speeds are kept for busy frames only. On the landing frame the chip is no longer busy
        // and its speed is already halved, so that value stays out of the list.
        if (chip->busy())
            speeds.push_back(chip->velocity);
    }
    // Cells are 0.7 apart, so the fall is 7.7 units long, while the 42 frames of the ramp cover
    // 0.02 × 0.4 × 903 = 7.224. A drop of ten cells, 7.0 units, would end before the cap is
    // reached.
    ASSERT_GE(speeds.size(), 43u) << "eleven cells take longer than the ramp";
    for (std::size_t i = 0; i < 42; ++i)
        EXPECT_NEAR(speeds[i], 0.4f * static_cast<float>(i + 1), 1e-4) << "moving frame " << i + 1;
    for (std::size_t i = 42; i < speeds.size(); ++i)
        EXPECT_EQ(speeds[i], 17.0f) << "capped from moving frame 43 on, frame " << i + 1;
    EXPECT_EQ(chip->slot, GameWorld::SlotAt({0, 0}));
    EXPECT_NEAR(chip->velocity, 8.5f, 1e-4) << "landing halves the speed";
    w.RunFrames(1);
    // Resting takes off three times the frame time as a fraction, here 6 percent, so 8.5 becomes
    // 7.99 after one frame.
    EXPECT_NEAR(chip->velocity, 8.5f * (1 - 3 * 0.02f), 1e-4) << "and it fades while the chip rests";
}

TEST(ChipPhysics, ADiagonalWayHomeGoesAtEqualSpeedsAndSnapsEachAxisAlone) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    Chip* chip = GameWorld::ChipAt({0, 0});
    // The way along x is twice the way along y, so at equal speeds y must arrive first and leave x
    // to finish alone.
    chip->transform().localPosition = {-0.7f, 0.35f, 0};
    chip->WakeMotion(); // moved by hand: nothing else tells the resting chip
    Vector3 previous = chip->transform().localPosition;
    bool ySnapped = false;
    for (int frame = 0; frame < 120 && !(chip->transform().localPosition == Vector3::zero()); ++frame) {
        w.RunFrames(1);
        const Vector3 now = chip->transform().localPosition;
        // The steps are compared only while both axes are still under way. On the frame an axis
        // snaps to zero its step is cut to the distance left, and the two would differ.
        if (now.x != 0 && now.y != 0) {
            EXPECT_NEAR(now.x - previous.x, previous.y - now.y, 1e-5) << "frame " << frame;
        }
        if (now.y == 0 && !ySnapped) {
            ySnapped = true;
            // The previous position is still that of the frame before, since it is updated at the
            // end of the loop. The distance left on y must have been less than one frame's travel.
            EXPECT_LT(std::abs(previous.y), chip->velocity * Engine::Time::deltaTime())
                << "snapped within a step";
            EXPECT_NE(now.x, 0) << "x goes on alone";
        }
        previous = now;
    }
    EXPECT_TRUE(ySnapped);
    EXPECT_EQ(chip->transform().localPosition, Vector3::zero());
    EXPECT_FALSE(chip->busy());
}

TEST(ChipPhysics, APushIsLimitedSpringsBackAndSettles) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    Chip* chip = GameWorld::ChipAt({0, 0});
    // The shift is measured from the starting world position, so the test does not depend on where
    // the slot lies.
    const float x0 = chip->transform().position().x;
    chip->impulse = {10, 0, 0};
    chip->WakeMotion(); // pushed by hand rather than by Explode, which wakes what it pushes
    w.RunFrames(1);
    const float dt = Engine::Time::deltaTime();
    // A push of 10 counts as 4, and the factor (1 - dt) takes a little more off. With a frame of
    // 0.02 s the chip would move 0.0784 rather than nearly 0.2.
    EXPECT_NEAR(chip->transform().position().x - x0, 4 * dt * (1 - dt), 1e-5)
        << "the push is cut to length 4";
    EXPECT_TRUE(chip->busy());
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(chip->impulse, Vector3::zero());
    EXPECT_EQ(chip->transform().localPosition, Vector3::zero());
}

TEST(ChipPhysics, AnExplosionPushLeavesTheCentreAndTheRimUntouched) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...."})));
    const Vector3 centre = GameWorld::SlotAt({0, 0})->transform().position();
    // The radius is 1.4, two cells of 0.7, so the four chips stand at distances 0, 0.7, 1.4 and
    // 2.1: centre, half-way, rim and outside.
    AnimationAssistant::main->Explode(centre, 1.4f, 5);
    EXPECT_EQ(GameWorld::ChipAt({0, 0})->impulse, Vector3::zero()) << "centre";
    // The offset of 0.7 times the force of 5 times a quarter gives 0.875. The row is level with
    // the centre, so y must stay exactly zero.
    EXPECT_NEAR(GameWorld::ChipAt({1, 0})->impulse.x, 0.7f * 5 * 0.25f, 1e-4) << "half-way out: a quarter";
    EXPECT_EQ(GameWorld::ChipAt({1, 0})->impulse.y, 0);
    EXPECT_EQ(GameWorld::ChipAt({2, 0})->impulse, Vector3::zero()) << "exactly on the rim";
    EXPECT_EQ(GameWorld::ChipAt({3, 0})->impulse, Vector3::zero()) << "outside";
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(GameWorld::ChipAt({1, 0})->transform().localPosition, Vector3::zero()) << "back home";
}

TEST(ChipRegisters, BusyAndGravityFlagsKeepTheirListsAndADestroyedChipLeavesBoth) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({".."})));
    Chip* a = GameWorld::ChipAt({0, 0});
    a->SetBusy(true);
    // The second call must not add a second entry, or the comparison with a list of one chip below
    // would fail.
    a->SetBusy(true);
    a->SetGravity(false);
    EXPECT_EQ(Chip::busyList, std::vector<Chip*>{a});
    EXPECT_EQ(Chip::gravityBlockers, std::vector<Chip*>{a});
    EXPECT_FALSE(SessionAssistant::main->CanIWait());
    // The lists are shared by all chips and hold plain pointers, so an entry left behind would
    // point at a destroyed chip and keep the session waiting. One frame passes before they are
    // read again.
    Engine::Destroy(&a->gameObject());
    w.RunFrames(1);
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_TRUE(Chip::gravityBlockers.empty());
    EXPECT_TRUE(SessionAssistant::main->CanIWait());
}

TEST(ChipRegisters, WhileAChipHoldsGravityNothingFalls) {
    GameWorld w{quiet};
    // The top chip has an empty cell under it. The test waits only until the board is built, so
    // that gravity can be held before the chip has dropped.
    w.StartLevel(GameWorld::Level({".", "."}, {{"board", {{"chips", {"1", "-"}}}}}));
    ASSERT_TRUE(w.RunUntilBuilt());
    Chip* chip = GameWorld::ChipAt({0, 1});
    chip->SetGravity(false);
    w.RunFrames(10);
    EXPECT_EQ(chip->slot, GameWorld::SlotAt({0, 1}));
    chip->SetGravity(true);
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_EQ(chip->slot, GameWorld::SlotAt({0, 0}));
}

TEST(ChipDestruction, DestroyingTwiceStartsOneEndAndABlockerTakesTheHitInstead) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({".."}, {{"board", {{"blocks", {"B."}}}}})));
    Chip* free = GameWorld::ChipAt({1, 0});
    // Routines are counted relative to this number, as others may already be running in the world.
    const std::size_t routines = w.world.routineCount();
    free->DestroyChip();
    EXPECT_TRUE(free->destroying);
    EXPECT_EQ(w.world.routineCount(), routines + 1);
    free->DestroyChip();
    EXPECT_EQ(w.world.routineCount(), routines + 1) << "one destroy routine";

    const Engine::Ref<Chip> caged = GameWorld::ChipAt({0, 0});
    const Engine::Ref<IBlock> branch = GameWorld::SlotAt({0, 0})->block;
    ASSERT_TRUE(branch);
    // The blocker takes the hit at once, with no frame run in between: its reference is already
    // empty while the chip is not even marked as being destroyed.
    caged->DestroyChip();
    EXPECT_FALSE(caged->destroying) << "the branch is hit, the chip stays";
    EXPECT_FALSE(branch);
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_TRUE(caged);
    EXPECT_EQ(GameWorld::ChipAt({1, 0}), nullptr);
}

TEST(ChipDestruction, AnUndestroyableChipIgnoresTheCall) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    Chip* chip = GameWorld::ChipAt({0, 0});
    chip->destroyable = false;
    chip->DestroyChip();
    // A second gives a destruction wrongly begun time to finish, so the check would not pass
    // merely because the chip was still on its way out.
    w.RunSeconds(1);
    EXPECT_EQ(GameWorld::ChipAt({0, 0}), chip);
}

TEST(ChipDestruction, HidingLeavesTheCellAtOnceAndTheObjectAfterShrinking) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    w.RunSeconds(0.3);
    const Engine::Ref<Chip> chip = GameWorld::ChipAt({0, 0});
    // The colour and its target count are read now because the chip object no longer exists when
    // they are compared at the end.
    const int colour = chip->id;
    const int left = SessionAssistant::main->countOfEachTargetCount[static_cast<std::size_t>(colour)];
    chip->HideChip(false);
    EXPECT_EQ(GameWorld::ChipAt({0, 0}), nullptr);
    EXPECT_EQ(chip->slot, nullptr);
    w.RunFrames(5);
    ASSERT_TRUE(chip);
    EXPECT_LT(chip->transform().localScale.x, 1);
    // The vector (1, 1, 1) is about 1.73 long, so at 6 per second it is gone in about 0.29 s.
    // Together with the five frames already run, 0.3 s is enough.
    w.RunSeconds(0.3);
    EXPECT_FALSE(chip) << "the scale vector (1, 1, 1) shrinks by 6 per second";
    EXPECT_EQ(SessionAssistant::main->countOfEachTargetCount[static_cast<std::size_t>(colour)], left)
        << "hiding counts for no target";
}

// No frame runs after the level has started, so the states set by hand stay as they are. Each step
// builds on the ones before it.
TEST(ChipMatching, IsMatchebleWhileTheBoardMovesOnlyWithoutARefillBeside) {
    GameWorld w{quiet};
    ASSERT_TRUE(
        w.PlayLevel(GameWorld::Level({"GG", "..", ".."}, {{"board", {{"chips", {"S.", "..", ".."}}}}})));
    Chip* chip = GameWorld::ChipAt({0, 0});
    Chip* beside = GameWorld::ChipAt({1, 0});
    EXPECT_TRUE(chip->IsMatcheble());
    EXPECT_FALSE(GameWorld::ChipAt({0, 2})->IsMatcheble()) << "a stone never matches";

    // Taking the chip out of its slot empties the cell right here, and the next check relies on
    // that without waiting for a frame.
    beside->ParentRemove();
    Engine::Destroy(&beside->gameObject());
    EXPECT_TRUE(chip->IsMatcheble()) << "the board is still";
    Chip* elsewhere = GameWorld::ChipAt({1, 2});
    // One busy chip anywhere makes the whole board count as moving, even though it is not next to
    // the chip under test.
    elsewhere->SetBusy(true);
    EXPECT_FALSE(chip->IsMatcheble()) << "(1, 0) is about to be refilled";
    GameWorld::SlotAt({1, 0})->slotGravity->shadow = true;
    EXPECT_TRUE(chip->IsMatcheble()) << "a cell in shadow is not refilled from above";
    chip->transform().localPosition = {0, 0.1f, 0};
    EXPECT_FALSE(chip->IsMatcheble()) << "not at home while something moves";
    // Stillness is restored first, so that the moving board is not the reason for the last
    // refusal.
    elsewhere->SetBusy(false);
    chip->destroying = true;
    EXPECT_FALSE(chip->IsMatcheble());
}

TEST(ChipMatching, PotentialFollowsTheLevelsTarget) {
    {
        GameWorld w{quiet};
        // The first row is the upper one, so the blocker sits at (0, 1), directly above the chip
        // expected to score 12. The chip at (2, 0) does not touch it and keeps 2.
        ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...", "..."}, {{"board", {{"blocks", {"1..", "..."}}}}})));
        EXPECT_EQ(GameWorld::ChipAt({0, 0})->GetPotencial(), 1 + 1 + 10)
            << "None: own weight and a blocker beside";
        EXPECT_EQ(GameWorld::ChipAt({2, 0})->GetPotencial(), 2);
    }
    {
        GameWorld w{quiet};
        ASSERT_TRUE(w.PlayLevel(
            GameWorld::Level({"..", ".."}, {{"target", "Jam"}, {"board", {{"jam", {"AA", ".."}}}}})));
        for (const auto& [coord, slot] : Slot::all)
            EXPECT_EQ(slot->chip()->GetPotencial(), 1) << coord.ToString();
    }
    {
        GameWorld w{quiet};
        ASSERT_TRUE(w.PlayLevel(
            GameWorld::Level({".."}, {{"target", "Color"}, {"countOfEachTargetCount", {1, 0, 0, 0, 0, 0}}})));
        Chip* chip = GameWorld::ChipAt({0, 0});
        // The level starts with one colour wanted, which could be this chip's, so all counts are
        // cleared before the plain value of 1 is checked.
        SessionAssistant::main->countOfEachTargetCount = {};
        EXPECT_EQ(chip->GetPotencial(), 1);
        SessionAssistant::main->countOfEachTargetCount[static_cast<std::size_t>(chip->id)] = 2;
        EXPECT_EQ(chip->GetPotencial(), 11) << "its colour is still wanted";
    }
}

TEST(ChipScore, ScoresRoundHalvesToEven) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    Chip* chip = GameWorld::ChipAt({0, 0});
    Slot* slot = GameWorld::SlotAt({0, 0});
    struct Case {
        float fraction;
        int points;
    };
    // A fraction of 1 is worth ten points. The values 0.25 and 0.75 are exact in binary, so 2.5
    // and 7.5 are true ties and go to the even neighbours 2 and 8.
    for (const Case c :
         {Case{10.0f / 3, 33}, Case{1.0f / 3, 3}, Case{0.25f, 2}, Case{0.75f, 8}, Case{1, 10}}) {
        SessionAssistant::main->score = 0;
        chip->SetScore(c.fraction);
        EXPECT_EQ(SessionAssistant::main->score, c.points) << c.fraction;
        // The slot adds to the chip's points, and each call rounds by itself: for 0.25 the total
        // is 2 + 2 = 4, not 5.
        slot->SetScore(c.fraction);
        EXPECT_EQ(SessionAssistant::main->score, 2 * c.points) << c.fraction;
    }
}

TEST(ChipClips, FlashingEndsCleanlyOnceSomethingHappens) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    Chip* chip = GameWorld::ChipAt({0, 0});
    // The clip is tied to the event count passed in, and it loops until the session's count moves
    // on.
    chip->Flashing(SessionAssistant::main->eventCount);
    EXPECT_TRUE(chip->IsPlaying("Flashing"));
    w.RunSeconds(2.5);
    EXPECT_TRUE(chip->IsPlaying("Flashing")) << "it loops while nothing happens";
    SessionAssistant::main->EventCounter();
    ASSERT_TRUE(w.RunUntil([&] { return !chip->IsPlaying("Flashing"); }, 120)) << "stopped within a cycle";
    EXPECT_NEAR(chip->transform().localScale.x, 1, 0.02) << "stopped near the start of its cycle";
    EXPECT_FALSE(chip->IsPlaying("NoSuchClip"));
}

} // namespace
