// The play of one level from the built board to a win or a loss, on the real game world. Matching is
// driven by hand here: tests set the moves and the score on the session the way swaps would.
#include "blockers/Block.h"
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/Slot.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "engine/AudioLog.h"
#include "engine/Time.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;
using nlohmann::json;
using Testing::GameWorld;

namespace {

// One row with exactly one possible swap and no ready-made match: matching, hints and the shuffle check
// have nothing to do, so the session's own routines decide what happens.
LevelProfile Row(json record) {
    // The colour count is forced to 3, whatever the record holds, while chips are filled in only
    // when the caller gave none. In the default row "1121", swapping the last two chips gives
    // "1112", a line of three.
    record["colorCount"] = 3;
    if (!record["board"].contains("chips"))
        record["board"]["chips"] = json::array({"1121"});
    // The slot row takes its length from the first chips string, so the two stay equally wide:
    // "1121" gives "....", and "1121-" gives ".....". The width is read before the record is moved
    // away.
    const std::size_t width = record["board"]["chips"][0].get<std::string>().size();
    return GameWorld::Level({std::string(width, '.')}, std::move(record));
}

// The second star shares the first star's threshold, so the tests have two scores to think about:
// firstStar, enough once the moves are used up, and thirdStar, which wins while moves are left.
LevelProfile MovesLevel(int limit = 5, int firstStar = 100, int thirdStar = 300) {
    return Row({{"limitation", "Moves"},
                {"limit", limit},
                {"firstStarScore", firstStar},
                {"secondStarScore", firstStar},
                {"thirdStarScore", thirdStar}});
}

// The shipped levels; a test may ask before its first world has loaded the game data.
const Level::Table& ShippedLevels() {
    GameData::Load(ZELK_DATA_DIR);
    return Level::all();
}

// The singleton is looked up on every call because tests with several cases build a new GameWorld
// for each. It is dereferenced unchecked, so a GameWorld must be alive when this or the next two
// helpers are called.
SessionAssistant& session() {
    return *SessionAssistant::main;
}
UserProfile& profile() {
    return *ProfileAssistant::main->local_profile;
}
const std::string& page() {
    return UIAssistant::main->GetCurrentPage();
}
// Counts over the whole history of shown pages, so it also finds a page that came and went, which
// page() would miss.
int Shown(const GameWorld& w, const std::string& name) {
    return static_cast<int>(std::count(w.shownPages().begin(), w.shownPages().end(), name));
}
bool RunUntilPage(GameWorld& w, const std::string& name, int maxFrames = 1500) {
    return w.RunUntil([&] { return page() == name; }, maxFrames);
}
// The panel is refreshed before the lookup so that the text belongs to the present state. A key
// that is not there gives an empty string, the same as an entry with no text.
std::string Status(GameWorld& w, const std::string& key) {
    w.world.debugPanel().Refresh();
    const std::string* value = w.world.debugPanel().Find(key);
    return value ? *value : "";
}
// Asks the folder, the Slot::all registry and the world itself, because they can disagree: a slot
// that has left the registry but still lives in the world counts as a board left behind.
bool NoBoardLeft(GameWorld& w) {
    return !Slot::folder && Slot::all.size() == 0 && w.world.FindObjectsOfType<Slot>(true).empty() &&
           w.world.FindObjectsOfType<Chip>(true).empty();
}

// Follows one level through its limit twice: the first offer is answered with a bought pack of
// moves, the second is declined. The sound counts run over the whole test, so the second offer
// brings "NoMoreMoves" to 2.
TEST(Lifecycle, MovesRunOutWithoutTheTargetOfferMovesAndContinueLoses) {
    GameWorld w;
    // The score stays far below the 1000 of the first star, so running out of moves cannot turn
    // into a win.
    ASSERT_TRUE(w.PlayLevel(MovesLevel(5, 1000, 2000)));
    EXPECT_EQ(profile().GetItemCount("life"), 4) << "starting took a life";
    EXPECT_EQ(Status(w, "Status (Base)"), "Began.");

    session().movesCount = 0;
    ASSERT_TRUE(RunUntilPage(w, "NoMoreMoves"));
    EXPECT_EQ(w.audioLog().Count("NoMoreMoves"), 1);
    // The session stays in wait for as long as the offer is open; a paid AddExtraMoves ends it,
    // and an unpaid one must not.
    EXPECT_TRUE(session().wait);
    EXPECT_EQ(Status(w, "Status (Limitation)"), "Out of limit. Extra resources offer.");

    // Without a "move" item the button does nothing and the offer stays open.
    session().AddExtraMoves();
    // A second of play gives a delayed reaction time to show before the state is found unchanged.
    w.RunSeconds(1);
    EXPECT_EQ(page(), "NoMoreMoves");
    EXPECT_EQ(session().movesCount, 0);
    EXPECT_TRUE(session().wait);

    // One item buys one pack: the item count goes from 1 to 0 and the moves from 0 to 5.
    profile().SetItemCount("move", 1);
    session().AddExtraMoves();
    EXPECT_EQ(profile().GetItemCount("move"), 0);
    EXPECT_EQ(session().movesCount, 5);
    EXPECT_FALSE(session().wait);
    EXPECT_EQ(page(), "Field");
    w.RunSeconds(3);
    EXPECT_TRUE(session().isPlaying) << "play goes on with the bought moves";
    EXPECT_FALSE(session().limitationRoutineIsOver);
    EXPECT_EQ(page(), "Field");

    session().movesCount = 0;
    ASSERT_TRUE(RunUntilPage(w, "NoMoreMoves"));
    EXPECT_EQ(w.audioLog().Count("NoMoreMoves"), 2);
    // Continue, called while the offer is open, turns it down, and the session goes on to the
    // loss.
    session().Continue();
    ASSERT_TRUE(RunUntilPage(w, "YouLose"));
    EXPECT_EQ(w.audioLog().Count("YouLose"), 1);
    EXPECT_FALSE(session().isPlaying);
    // The life taken at the start is not given back: the count stays at 4, where a win would bring
    // it to 5.
    EXPECT_EQ(profile().GetItemCount("life"), 4) << "a lost level keeps the life";
    EXPECT_FALSE(w.world.store().HasKey("FirstPass"));
    EXPECT_EQ(Shown(w, "YouWin"), 0);
    EXPECT_TRUE(NoBoardLeft(w));
    EXPECT_EQ(Status(w, "Status (Limitation)"), "End. Out of limit: True");
    EXPECT_EQ(Status(w, "Status (Base)"), "Session failed. End.");
    w.RunFrames(1);
    EXPECT_EQ(Status(w, "Can I Wait"), "False");
    EXPECT_EQ(Status(w, "Busy"), "0");
}

// With no moves left, the first star decides: 100 reaches it and wins, 99 misses it by one and
// gets the offer. With 4 moves left, 300 reaches the third star and wins at once.
TEST(Lifecycle, ANoneLevelIsDecidedByTheScoreAtItsLastMove) {
    struct Case {
        int movesLeft;
        int score;
        bool won;
    };
    // First star 100, third star 300.
    for (const Case c : {Case{0, 100, true}, Case{0, 99, false}, Case{4, 300, true}}) {
        SCOPED_TRACE(testing::Message() << "moves " << c.movesLeft << ", score " << c.score);
        GameWorld world;
        ASSERT_TRUE(world.PlayLevel(MovesLevel(5, 100, 300)));
        SessionAssistant& s = *SessionAssistant::main;
        // Moves and score are set with no frame run between them, so the session's routines cannot
        // see 0 moves together with the old score.
        s.movesCount = c.movesLeft;
        s.score = c.score;
        // A win is announced by "TargetIsReached" before "YouWin" comes up. The losing case stops
        // at the offer, which comes before any loss.
        const std::string expected = c.won ? "TargetIsReached" : "NoMoreMoves";
        ASSERT_TRUE(world.RunUntil([&] { return page() == expected; }, 600));
        if (c.won) {
            ASSERT_TRUE(world.RunUntil([&] { return page() == "YouWin"; }, 1500));
            EXPECT_EQ(std::count(world.shownPages().begin(), world.shownPages().end(), "NoMoreMoves"), 0);
        }
    }
}

TEST(Lifecycle, AWinReturnsTheLifeUnlocksOnlyFromTheCurrentLevelAndKeepsTheBestScore) {
    ASSERT_GE(ShippedLevels().size(), 3u) << "the cases need three shipped levels";
    const int last = ShippedLevels().rbegin()->first;
    // A win opens the next level only when the level played is the newest open one: 1 on 1 gives
    // 2. Winning level 1 while 2 is open leaves 2, and the last level has no successor, so it
    // stays.
    struct Case {
        const char* name;
        int currentLevel;
        int level;
        int storedBest;
        int expectedLevel;
    };
    for (const Case c : {Case{"the newest open level", 1, 1, 0, 2}, Case{"an older level", 2, 1, 500, 2},
                         Case{"the last level", last, last, 100, last}}) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        UserProfile& p = profile();
        // The progress and the stored best are put in the profile before the level starts, so the
        // win is judged against them.
        p.current_level = c.currentLevel;
        if (c.storedBest > 0)
            p.SetScore(c.level, c.storedBest);
        LevelProfile level = MovesLevel(5, 100, 300);
        level.level = c.level;
        ASSERT_TRUE(world.PlayLevel(level));
        // This is the third star's score, so the level is won with its five moves unused.
        SessionAssistant::main->score = 300;
        ASSERT_TRUE(world.RunUntil([&] { return page() == "YouWin"; }, 1500));

        EXPECT_EQ(world.audioLog().Count("TargetIsReached"), 1);
        EXPECT_EQ(world.audioLog().Count("YouWin"), 1);
        EXPECT_FALSE(SessionAssistant::main->isPlaying);
        // The start took one of five lives and the win gave it back, 5 - 1 + 1.
        EXPECT_EQ(p.GetItemCount("life"), 5);
        EXPECT_EQ(p.current_level, c.expectedLevel);
        // The moves left at the win were paid out as bombs, which scored on top of the 300.
        const int final = SessionAssistant::main->score;
        EXPECT_GE(final, 300);
        // The bonus makes the final score unknown beforehand, so the expectation is the larger of
        // the two: with 500 stored, a final 420 would keep 500 and a final 560 would replace it.
        const int best = std::max(c.storedBest, final);
        EXPECT_EQ(p.GetScore(c.level), best);
        EXPECT_EQ(world.world.store().GetInt("FirstPass"), 1);
        EXPECT_EQ(world.world.store().GetInt("Profile_current_level"), c.expectedLevel);
        // The score is stored as level and best joined by a colon, for example "1:300". There is a
        // single pair because this profile has a score for one level only.
        EXPECT_EQ(world.world.store().GetString("Profile_score"), fmt::format("{}:{}", c.level, best));
        EXPECT_FALSE(Slot::folder);
    }
}

TEST(Lifecycle, TheWinPopupTellsANewBestScoreAndStoresIt) {
    GameWorld w;
    profile().SetScore(1, 500);
    // No level is played here, so the test provides the current level's profile itself before
    // asking for the pop-up.
    LevelProfile::main = std::make_shared<const LevelProfile>(MovesLevel());
    // Equalling the best is not beating it: 500 against 500 gives the plain page, and 501 gives
    // the best-score page and replaces the stored value.
    session().score = 500;
    session().ShowYouWinPopup();
    EXPECT_EQ(page(), "YouWin");
    EXPECT_EQ(profile().GetScore(1), 500);
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; })) << "the pop-up comes to rest";
    session().score = 501;
    session().ShowYouWinPopup();
    EXPECT_EQ(page(), "YouWinBestScore");
    EXPECT_EQ(profile().GetScore(1), 501);
}

TEST(Lifecycle, TheClockRunsInWholeSecondsOfGameTimeOnlyAtTimeScaleOne) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(
        Row({{"limitation", "Time"}, {"limit", 30}, {"firstStarScore", 1000}, {"thirdStarScore", 2000}})));
    // Stopping halfway between two ticks keeps the result clear of the exact frame a tick falls
    // on: ticks at 0, 1 and 2 seconds take 30 down to 27.
    w.RunSeconds(2.5);
    EXPECT_EQ(session().timeLeft, 27) << "one second at the start and one per second after";

    // Half speed must stop the clock altogether, not slow it down, so 0.5 is held to the same
    // result as a full stop.
    for (const float scale : {0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        Engine::Time::SetTimeScale(scale);
        const float before = session().timeLeft;
        w.RunSeconds(3);
        EXPECT_EQ(session().timeLeft, before);
    }
    Engine::Time::SetTimeScale(1);
    const float before = session().timeLeft;
    w.RunSeconds(3);
    // Where in its second the clock resumes is not fixed, so three seconds may hold one tick more
    // or fewer than three.
    EXPECT_GE(before - session().timeLeft, 2);
    EXPECT_LE(before - session().timeLeft, 4);
}

TEST(Lifecycle, TheLastSecondsWarnAndBoughtTimePlaysOn) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(
        Row({{"limitation", "Time"}, {"limit", 7}, {"firstStarScore", 1000}, {"thirdStarScore", 2000}})));
    // The limit of 7 starts above the warning range, so the count also shows that 7 and 6 pass
    // without a sound.
    ASSERT_TRUE(RunUntilPage(w, "NoMoreMoves"));
    EXPECT_EQ(w.audioLog().Count("TimeWarrning"), 6) << "at 5, 4, 3, 2, 1 and 0 seconds left";
    EXPECT_EQ(w.audioLog().Count("NoMoreMoves"), 1);
    // As a player would: the offer's pop-up has come to rest before it is answered.
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));

    session().AddExtraTime();
    EXPECT_EQ(session().timeLeft, 0) << "no \"time\" item";
    // Two items are given so that the count left, 1, shows that a purchase takes one and not all
    // of them.
    profile().SetItemCount("time", 2);
    session().AddExtraTime();
    EXPECT_EQ(profile().GetItemCount("time"), 1);
    EXPECT_EQ(session().timeLeft, 15);
    EXPECT_EQ(page(), "Field");
    w.RunSeconds(3);
    EXPECT_TRUE(session().isPlaying);
    // Three seconds from 15 leave 12, and one further tick at the restart of the clock may make it
    // 11.
    EXPECT_GE(session().timeLeft, 11);
    EXPECT_FALSE(session().limitationRoutineIsOver);
}

TEST(Lifecycle, EachTargetIsMetOnlyOnceItsBoardIsCleared) {
    // For each target, check looks at the goal the session counted when the level was built, and
    // meet removes what is left of it by hand, as play would.
    struct Case {
        const char* name;
        json record;
        std::function<void(GameWorld&)> check;
        std::function<void(GameWorld&)> meet;
    };
    // The block stands in a fifth cell that has no chip, so the "1121" before it stays as it is.
    // The other two cases use the default chips.
    const std::vector<Case> cases{
        {"Block",
         {{"target", "Block"}, {"board", {{"chips", {"1121-"}}, {"blocks", {"....1"}}}}},
         [](GameWorld&) { EXPECT_EQ(SessionAssistant::main->blockCountTotal, 1); },
         [](GameWorld& g) {
             for (Block* b : g.world.FindObjectsOfType<Block>())
                 Engine::Destroy(&b->gameObject());
         }},
        {"Jelly",
         {{"target", "Jelly"}, {"board", {{"jelly", {"11.."}}}}},
         [](GameWorld&) { EXPECT_EQ(SessionAssistant::main->jellyCountTotal, 2); },
         [](GameWorld& g) {
             for (Jelly* j : g.world.FindObjectsOfType<Jelly>())
                 Engine::Destroy(&j->gameObject());
         }},
        {"Color",
         {{"target", "Color"}, {"countOfEachTargetCount", {0, 4, 0, 0, 0, 0}}},
         [](GameWorld&) {
             // Designed colours are shown through colorMask, so the goal of 4 set at index 1 must
             // be looked up at the mapped index: if colorMask[1] were 2, the 4 would stand at
             // index 2.
             SessionAssistant& s = *SessionAssistant::main;
             EXPECT_EQ(s.countOfEachTargetCount[static_cast<std::size_t>(s.colorMask[1])], 4)
                 << "counted in the colour designed colour 2 is shown in";
         },
         [](GameWorld&) { SessionAssistant::main->countOfEachTargetCount = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        json record = c.record;
        record["firstStarScore"] = 100;
        record["thirdStarScore"] = 300;
        if (!record.contains("board"))
            record["board"] = json::object();
        ASSERT_TRUE(world.PlayLevel(Row(record)));
        c.check(world);
        // On a level without a target, 300 would win at once. Here the two seconds that follow
        // must pass without a win, since the board still holds its target.
        SessionAssistant::main->score = 300;
        world.RunSeconds(2);
        EXPECT_FALSE(SessionAssistant::main->targetRoutineIsOver) << "the score alone does not win";
        c.meet(world);
        EXPECT_TRUE(world.RunUntil([&] { return page() == "YouWin"; }, 1500));
    }
}

TEST(Lifecycle, QuitLeavesNoBoardBehind) {
    for (const bool lostFirst : {false, true}) {
        SCOPED_TRACE(lostFirst ? "after a loss with the board still there" : "while playing");
        GameWorld world;
        ASSERT_TRUE(world.PlayLevel(MovesLevel()));
        if (lostFirst) {
            // A failed shuffle ends the level this way, without removing the board.
            SessionAssistant::main->ShowLosePopup();
            world.RunSeconds(1);
            // The board has to outlive the loss, or the later check would not show that Quit is
            // what removes it.
            ASSERT_TRUE(Slot::folder);
        }
        // The history already holds the pages of the level's start, so its length is noted here
        // and only what Quit adds is compared, in exact order.
        const std::size_t before = world.shownPages().size();
        SessionAssistant::main->Quit();
        ASSERT_TRUE(world.RunUntil([&] { return page() == "LevelList"; }, 600));
        const std::vector<std::string> after(world.shownPages().begin() + static_cast<long>(before),
                                             world.shownPages().end());
        EXPECT_EQ(after, (std::vector<std::string>{"Loading", "LevelList"}));
        EXPECT_FALSE(SessionAssistant::main->isPlaying);
        EXPECT_FALSE(GameCamera::main->playing);
        EXPECT_TRUE(NoBoardLeft(world));
        // Leaving a level does not return the life its start took, whether it was lost first or
        // not.
        EXPECT_EQ(profile().GetItemCount("life"), 4);
    }
}

TEST(Lifecycle, RestartAndNextLevelLeaveTheBoardAndSelectTheLevel) {
    // The action is a pointer to a member function, so the three cases share one body. Going on
    // from the last level leaves that level selected and ends on the list instead of the pop-up.
    struct Case {
        const char* name;
        void (SessionAssistant::*action)();
        int level;
        int expectedLevel;
        const char* lastPage;
    };
    const int last = ShippedLevels().rbegin()->first;
    for (const Case c :
         {Case{"restart", &SessionAssistant::RestartLevel, 1, 1, "LevelSelectedPopup"},
          Case{"next level", &SessionAssistant::PlayNextLevel, 1, 2, "LevelSelectedPopup"},
          Case{"after the last level", &SessionAssistant::PlayNextLevel, last, last, "LevelList"}}) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        LevelProfile level = MovesLevel();
        level.level = c.level;
        ASSERT_TRUE(world.PlayLevel(level));
        (SessionAssistant::main->*c.action)();
        // The level being left must not be won on the way out.
        SessionAssistant::main->score = 1000;
        // Four seconds cover the way out and give a win time to show, if the session were still
        // watching the score of 1000.
        world.RunSeconds(4);
        EXPECT_EQ(page(), c.lastPage);
        EXPECT_EQ(LevelProfile::main->level, c.expectedLevel);
        EXPECT_EQ(std::count(world.shownPages().begin(), world.shownPages().end(), "TargetIsReached"), 0);
        EXPECT_EQ(profile().GetItemCount("life"), 4);
        // Moving on to level 2 selects it without unlocking it; progress changes through a win.
        EXPECT_EQ(profile().current_level, 1);
        EXPECT_TRUE(NoBoardLeft(world));
    }
}

TEST(Lifecycle, RestartWaitsForNoPanelToAnimate) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(MovesLevel()));
    // A non-zero uiAnimation stands for a panel in motion. Both calls made in that state must
    // leave the page, the play and the board alone.
    CPanel::uiAnimation = 1;
    session().RestartLevel();
    session().PlayNextLevel();
    w.RunSeconds(2);
    // The counter is static and does not belong to this world, so the test puts it back itself.
    CPanel::uiAnimation = 0;
    EXPECT_EQ(page(), "Field");
    EXPECT_TRUE(session().isPlaying);
    EXPECT_TRUE(Slot::folder);
}

TEST(Lifecycle, PausingTheApplicationShowsThePausePageOnlyDuringPlay) {
    GameWorld w;
    w.world.SetApplicationPaused(true);
    w.world.SetApplicationPaused(false);
    EXPECT_EQ(Shown(w, "Pause"), 0) << "on the map";

    ASSERT_TRUE(w.PlayLevel(MovesLevel()));
    w.world.SetApplicationPaused(true);
    EXPECT_EQ(page(), "Pause");
    // The player answers the page while the application still counts as paused. Clearing the flag
    // is a second notification, and it must end on "Pause" as well.
    session().Continue();
    w.world.SetApplicationPaused(false);
    EXPECT_EQ(page(), "Pause") << "coming back shows it too";
}

TEST(Lifecycle, DebugActionsEndTheLevelOnlyDuringPlay) {
    {
        // The inner scope destroys this world before the loop below builds its own. Invoke reports
        // true here although the action changes nothing, so its result does not tell whether a
        // level was playing.
        GameWorld w;
        w.RunFrames(1);
        EXPECT_TRUE(w.world.debugPanel().Invoke("Complete the level"));
        EXPECT_EQ(session().score, 0) << "nothing is playing";
    }

    struct Case {
        const char* label;
        const char* endPage;
    };
    for (const Case c : {Case{"Complete the level", "YouWin"}, Case{"Fail the level", "YouLose"}}) {
        SCOPED_TRACE(c.label);
        GameWorld world;
        ASSERT_TRUE(world.PlayLevel(MovesLevel(5, 100, 300)));
        EXPECT_TRUE(world.world.debugPanel().Invoke(c.label));
        EXPECT_TRUE(world.RunUntil([&] { return page() == c.endPage; }, 1500));
        // Failing a level by the debug action goes to the loss without offering more moves first.
        EXPECT_EQ(std::count(world.shownPages().begin(), world.shownPages().end(), "NoMoreMoves"), 0);
    }
}

// The result is the index of the last entry strictly below the level, or 0 when there is none.
// With {0, 20, 40}, level 20 is not above 20 and stays in location 0, level 21 moves to 1, and
// anything from 41 up is in 2.
TEST(MapLocation, TheLevelLiesInTheLastLocationThatStartsBelowIt) {
    struct Case {
        std::vector<int> firstLevels;
        int level;
        int location;
    };
    for (const Case& c : {Case{{}, 7, 0}, Case{{0, 20, 40}, 1, 0}, Case{{0, 20, 40}, 20, 0},
                          Case{{0, 20, 40}, 21, 1}, Case{{0, 20, 40}, 41, 2}, Case{{0, 20, 40}, 500, 2}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(SessionAssistant::ChooseLocation(c.firstLevels, c.level), c.location);
    }
}

// The engine's pause notification itself.
struct PauseListener : Engine::Component {
    // Keeps every call in order, so that a repeated or missing notification shows in the
    // comparison.
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST(ApplicationPause, ReachesLiveComponentsOnActiveObjectsOncePerChange) {
    Testing::TestWorld t;
    auto* active = t.world.CreateObject("Active")->AddComponent<PauseListener>();
    Engine::GameObject* hidden = t.world.CreateObject("Hidden");
    auto* inactive = hidden->AddComponent<PauseListener>();
    hidden->SetActive(false);
    auto* gone = t.world.CreateObject("Gone")->AddComponent<PauseListener>();
    Engine::Destroy(&gone->gameObject());

    t.world.SetApplicationPaused(true);
    // Setting the same state again is no change and must not notify: the listener ends with {true,
    // false}, not {true, true, false}.
    t.world.SetApplicationPaused(true);
    EXPECT_TRUE(t.world.applicationPaused());
    // The destroyed listener is read before the next frame runs. After that frame the pointer must
    // not be used, as the object may have been released.
    EXPECT_TRUE(gone->heard.empty());
    t.RunFrames(1);
    t.world.SetApplicationPaused(false);
    EXPECT_EQ(active->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(inactive->heard.empty());
}

} // namespace
