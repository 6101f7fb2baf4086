// The end-of-level bonus: the power-ups on the board, then the moves left as bombs in batches.
#include "engine/Time.h"
#include "powerups/PowerupWorld.h"

#include <gmock/gmock.h>

namespace Zelk::Testing {
namespace {

// Generators on the top row refill the board, so every batch finds plain chips to turn into bombs.
std::vector<std::string> Fed(int width, int height) {
    // The first string is the top row, so only that one becomes generators: Fed(4, 3) gives GGGG
    // and two rows of dots. The height must be at least 1, because front() needs a row to replace.
    std::vector<std::string> cells(static_cast<std::size_t>(height),
                                   std::string(static_cast<std::size_t>(width), '.'));
    cells.front() = std::string(static_cast<std::size_t>(width), 'G');
    return cells;
}

TEST(Bonus, ElevenMovesLeftBecomeEightBombsThenThreeAndNothingIsLeft) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(8, 8);
    PowerupWorld::Put(rows, {1, 1}, 'B');
    PowerupWorld::Put(rows, {6, 6}, 'X');
    p.Play(rows, {{"board", {{"cells", Fed(8, 8)}}}});
    p.session().movesCount = 11;

    // The moments a move turns into a bomb, grouped into batches by the pauses between them.
    std::vector<std::vector<double>> batches;
    // The count last seen. A drop below it marks a move that was spent, and it is then brought up
    // to date so the same move is not noted twice.
    int moves = 11;
    // The bonus routine is started directly, so no level has to be won first and the number of
    // moves is exactly the one set above.
    const Engine::RoutineHandle bonus = p.session().StartCoroutine(p.session().BurnLastMovesToPowerups());
    // The condition doubles as a probe: it notes each drop in the move count as the game runs and
    // ends the run once the routine is over.
    ASSERT_TRUE(p.w.RunUntil(
        [&] {
            if (p.session().movesCount < moves) {
                const double now = Engine::Time::time();
                // Bombs of one batch come 0.1 s apart, so a gap above 0.3 s can only be the pause
                // between batches. The first move always opens a batch, as there is no earlier
                // time to compare with.
                if (batches.empty() || now - batches.back().back() > 0.3)
                    batches.emplace_back();
                batches.back().push_back(now);
                moves = p.session().movesCount;
            }
            return bonus.IsEnded();
        },
        60 * 120));
    // An ASSERT, because the lines below index both batches. Eight and three add up to the eleven
    // moves.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 8u);
    EXPECT_EQ(batches[1].size(), 3u);
    // Eight bombs have seven gaps between them, and 7 * 0.1 s is 0.7 s.
    EXPECT_NEAR(batches[0].back() - batches[0].front(), 0.7, 0.05) << "a bomb every tenth of a second";
    EXPECT_EQ(p.session().movesCount, 0);
    EXPECT_TRUE(p.session().FindPowerups().empty()) << "the bombs already on the board went off as well";
}

TEST(Bonus, APowerUpThatStoppedOnItsWayOutDoesNotHoldTheBonusForEver) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(5, 5);
    PowerupWorld::Put(rows, {2, 2}, 'X');
    PowerupWorld::Put(rows, {4, 4}, 'B');
    p.Play(rows);
    // Marked as going, out of its cell, not destroyable and not busy, with nothing left to end it: how a
    // mixing bomb was once left by a teleport that fought its end.
    const Engine::Ref<Chip> stuck = PowerupWorld::At({2, 2});
    stuck->destroyable = false;
    stuck->destroying = true;
    stuck->ParentRemove();
    const Engine::Ref<Chip> other = PowerupWorld::At({4, 4});
    const Engine::RoutineHandle collapse = p.session().StartCoroutine(p.session().CollapseAllPowerups());
    EXPECT_TRUE(p.w.RunUntil([&] { return collapse.IsEnded(); }, 60 * 30));
    EXPECT_FALSE(other) << "the power-ups that could go off went";
}

TEST(Bonus, AWonLevelPaysItsMovesOutBeforeTheWinIsShown) {
    PowerupWorld p(false);
    p.Play({"4545", "3313", "1121"}, {{"limit", 12},
                                      {"firstStarScore", 5},
                                      {"secondStarScore", 8},
                                      {"thirdStarScore", 10},
                                      {"board", {{"cells", {"GGGG", "....", "...."}}}}});
    // The 1 at (2, 1) drops into the bottom row and makes it 1111, which is the match that starts
    // the scoring.
    p.w.Drag({2, 1}, Side::Bottom);
    ASSERT_TRUE(p.w.RunUntil([&] { return p.session().reachedTheTarget; }, 600));
    // Taken at the moment the target is reached, before the bonus has run, so that the last check
    // can tell the bonus points from those of the match.
    const int atTheWin = p.session().score;
    ASSERT_TRUE(p.w.RunUntil(
        [&] {
            const auto& pages = p.w.shownPages();
            return std::find(pages.begin(), pages.end(), "YouWin") != pages.end();
        },
        60 * 120))
        << "the win is shown once the bonus is over";
    // Read as soon as the page appears. A win page shown before the bonus had finished would still
    // find moves left here.
    EXPECT_EQ(p.session().movesCount, 0);
    EXPECT_GT(p.session().score, atTheWin) << "the bombs of the bonus scored";
}

} // namespace
} // namespace Zelk::Testing
