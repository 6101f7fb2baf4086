// Grid coordinates, sides and the small utilities every board rule leans on.
#include "core/Pair.h"
#include "core/Utils.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace Zelk;
using Utils::RotateSide;

TEST(Coordinates, EqualityHashTextAndArithmetic) {
    // The hash does not depend on the order of x and y, so (2, 3) and (3, 2) collide and the set
    // can tell them apart only through operator==.
    EXPECT_EQ(int2(2, 3).Hash(), int2(3, 2).Hash());
    EXPECT_NE(int2(2, 3), int2(3, 2));
    std::unordered_set<int2> cells{{2, 3}, {3, 2}};
    EXPECT_EQ(cells.size(), 2u) << "equal hashes, different keys";
    EXPECT_EQ(int2(3, -1).ToString(), "(3, -1)");
    // y grows upwards: TopLeft is one to the left and one up, from (1, 2) to (0, 3).
    EXPECT_EQ(int2(1, 2) + Side::TopLeft, int2(0, 3));
    EXPECT_EQ(int2(1, 2) - Side::Right, int2(0, 2));
    EXPECT_EQ(3 * int2(1, -2), int2(3, -6));
    EXPECT_TRUE(int2(5, 0).IsItHit(0, 0, 5, 5)) << "bounds are inclusive";
    EXPECT_FALSE(int2(6, 0).IsItHit(0, 0, 5, 5));
    EXPECT_EQ(int2::Null, int2(INT32_MIN, INT32_MIN));
}

TEST(Sides, RotationIsATrueModuloOverTheClockwiseList) {
    struct Case {
        Side side;
        int steps;
        Side expected;
    };
    // Null turns as if it stood one step before Top, so 0 steps give TopLeft and 2 give TopRight.
    // Bottom is four steps after Top, and 4 - 12 = -8 is a whole turn back to Top. C++'s % keeps
    // the minus sign, which is why the loop below adds 8 and takes the remainder again.
    const Case cases[] = {
        {Side::Top, 2, Side::Right},    {Side::Top, -2, Side::Left},    {Side::Left, 1, Side::TopLeft},
        {Side::TopLeft, 1, Side::Top},  {Side::Top, -1, Side::TopLeft}, {Side::Null, 2, Side::TopRight},
        {Side::Null, 0, Side::TopLeft}, {Side::Bottom, -12, Side::Top}, {Side::Right, 17, Side::BottomRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotateSide(c.side, c.steps), c.expected) << Utils::SideName(c.side) << " " << c.steps;
    // Every side and turn against the clockwise list itself.
    for (int i = 0; i < 8; ++i)
        for (int steps = -17; steps <= 17; ++steps)
            EXPECT_EQ(RotateSide(Utils::allSides[static_cast<std::size_t>(i)], steps),
                      Utils::allSides[static_cast<std::size_t>(((i + steps) % 8 + 8) % 8)])
                << i << " " << steps;
    EXPECT_EQ(RotateSide(static_cast<Side>(42), 1), Side::Top) << "an unknown value turns like Null";
}

TEST(Sides, MirrorOffsetsAndParts) {
    for (Side s : Utils::allSides) {
        EXPECT_EQ(Utils::MirrorSide(Utils::MirrorSide(s)), s);
        EXPECT_EQ(Utils::SideOffset(Utils::MirrorSide(s)), int2(0, 0) - Utils::SideOffset(s));
        EXPECT_EQ(Utils::SideOffset(s),
                  Utils::SideOffset(Utils::SideHorizontal(s)) + Utils::SideOffset(Utils::SideVertical(s)));
    }
    EXPECT_EQ(Utils::MirrorSide(Side::Null), Side::Null);
    for (int outside : {0, 9, -1, 100}) {
        EXPECT_EQ(Utils::SideOffset(static_cast<Side>(outside)), int2(0, 0));
        EXPECT_EQ(Utils::SideOffsetX(static_cast<Side>(outside)), 0);
        EXPECT_EQ(Utils::SideOffsetY(static_cast<Side>(outside)), 0);
    }
    EXPECT_EQ(Utils::SideToAngle(Side::BottomRight), 315);
    EXPECT_EQ(Utils::SideVertical(Side::Right), Side::Null);
}

TEST(Pairs, AreUnordered) {
    EXPECT_EQ(Pair<>("A", "B"), Pair<>("B", "A"));
    // Equal pairs must have equal hashes, or an unordered container could hold the same pair
    // twice.
    EXPECT_EQ(Pair<>("A", "B").Hash(), Pair<>("B", "A").Hash());
    EXPECT_NE(Pair<>("A", "B"), Pair<>("A", "A"));
    EXPECT_EQ(Pair<int2>({1, 2}, {1, 3}), Pair<int2>({1, 3}, {1, 2}));
}

TEST(TimerFormat, RoundsUpAndPadsToTwoDigits) {
    // Seconds are rounded up before they are split: 59.01 becomes 60 and shows as 01:00. Two
    // digits are a minimum, so 6000 s shows as 100 minutes with no hours.
    const std::pair<float, const char*> cases[] = {{65.2f, "01:06"}, {0, "00:00"},     {59.01f, "01:00"},
                                                   {9, "00:09"},     {6000, "100:00"}, {600, "10:00"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(Utils::ToTimerFormat(seconds), text) << seconds;
}

TEST(Easing, InOutQuad) {
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutQuad(0), 0);
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutQuad(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutQuad(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutQuad(1), 1);
}

namespace {
struct Host : Engine::Component {
    bool done = false;
};
// The condition is taken by value so that the coroutine's frame owns it; a reference to the
// caller's lambda could dangle once the caller has gone on.
Engine::Routine RunWaitFor(Host* host, std::function<bool()> condition, float delay) {
    co_await Utils::WaitFor(std::move(condition), delay);
    host->done = true;
}
} // namespace

TEST(WaitFor, EndsOnlyAfterTheConditionHeldWithoutABreakForLongerThanTheDelay) {
    Testing::TestWorld w({1, 0.1});
    Host* host = w.world.CreateObject("host")->AddComponent<Host>();
    // True for 0.4 s, false for one frame, then true again for 0.4 s: 0.5 s never accumulates.
    int frame = 0;
    // frame is captured by reference, so the loops below steer the condition. Frames 5 to 8 add
    // only 0.4 s after the break and the wait goes on; frames 9 to 11 take it past the 0.5 s
    // delay.
    auto condition = [&frame] { return frame != 4; };
    host->StartCoroutine(RunWaitFor(host, condition, 0.5f));
    for (; frame < 9; ++frame)
        w.world.Step();
    EXPECT_FALSE(host->done);
    for (; frame < 12; ++frame)
        w.world.Step();
    EXPECT_TRUE(host->done);

    Host* quick = w.world.CreateObject("quick")->AddComponent<Host>();
    // No step is run for this host: the coroutine has to finish inside StartCoroutine, even though
    // its condition is false.
    quick->StartCoroutine(RunWaitFor(
        quick, [] { return false; }, -1));
    EXPECT_TRUE(quick->done) << "a negative delay ends at once";
}

TEST(GetRandom, PicksUniformlyAndGivesTheDefaultForNothing) {
    Engine::World world;
    const std::vector<int> empty;
    EXPECT_EQ(Utils::GetRandom(empty), 0);
    const std::vector<int> items{4, 5, 6};
    std::unordered_set<int> seen;
    // With three items, the chance that 200 even draws miss one is about 3 * (2/3)^200,
    // practically zero.
    for (int i = 0; i < 200; ++i)
        seen.insert(Utils::GetRandom(items));
    EXPECT_EQ(seen, (std::unordered_set<int>{4, 5, 6}));
}
