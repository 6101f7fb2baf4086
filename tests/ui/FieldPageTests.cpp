// The in-level page as the game shows it: the top bar's numbers, the target box and the stars that its
// score bar hands out, on the shipped page over a level in play.
#include "boosters/BoosterButton.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "lab/ButtonPress.h"
#include "progression/ProfileAssistant.h"
#include "session/ComboFeedback.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/UIAssistant.h"
#include "ui/UiOperations.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

// Where an element of the canvas lies on the screen; an element that is not there fails the test.
struct Bounds {
    float left, right, bottom, top;
    bool Overlaps(const Bounds& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Bounds ScreenBounds(const std::string& path) {
    Engine::Transform* t = UIAssistant::main->transform().Find("Canvas/" + path);
    EXPECT_NE(t, nullptr) << path;
    const auto* rect = t ? t->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect)
        return Bounds{};
    const std::array<Engine::Vector2, 4> c = rect->GetScreenCorners();
    return Bounds{std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                  std::max(c[0].y, c[2].y)};
}

struct FieldPage : ::testing::Test {
    Testing::GameWorld w;

    void Play(nlohmann::json record) {
        record["firstStarScore"] = 1000;
        record["secondStarScore"] = 2000;
        record["thirdStarScore"] = 3000;
        record["board"]["chips"] = {"0120", "1201", "2012"};
        LevelProfile level = Testing::GameWorld::Level({"....", "....", "...."}, record);
        level.level = 12;
        ASSERT_TRUE(w.PlayLevel(level));
        ASSERT_EQ(UIAssistant::main->GetCurrentPage(), "Field");
    }
    Engine::GameObject* Object(const std::string& path) const {
        Engine::Transform* found = UIAssistant::main->transform().Find("Canvas/TopBar/" + path);
        EXPECT_NE(found, nullptr) << path;
        return found ? &found->gameObject() : nullptr;
    }
    // The text of a label the player can see, or "(hidden)".
    std::string Shown(const std::string& path) const {
        Engine::GameObject* o = Object(path);
        if (!o || !o->activeInHierarchy())
            return "(hidden)";
        return o->GetComponent<Engine::Text>()->text;
    }
    bool StarShown(const char* star) const {
        Engine::GameObject* o = Object("ScoreBar/" + std::string(star) + "Notch/Star");
        return o && o->activeInHierarchy() && o->GetComponent<Engine::Image>()->enabled();
    }
};

TEST_F(FieldPage, TheTopBarShowsTheLevelItsLimitAndWhatIsLeftOfTheTarget) {
    Play({{"target", "Jelly"}, {"limit", 25}, {"board", {{"jelly", {"1111", "....", "..1."}}}}});
    w.RunSeconds(0.5);
    EXPECT_EQ(Shown("Level"), "Level 12");
    EXPECT_EQ(Shown("Limit/Moves/Label"), "Moves 25");
    EXPECT_EQ(Shown("Limit/Time/Label"), "(hidden)");
    EXPECT_EQ(Shown("Target/Jelly/Count"), "5");
    EXPECT_EQ(Shown("Target/None/Count"), "(hidden)");
    EXPECT_FALSE(Object("Target/Color/ColorTargetItemRed")->activeInHierarchy());
    EXPECT_EQ(Shown("Score"), "0");
    // The praise after long cascades is the page's own.
    ASSERT_NE(ComboFeedback::main, nullptr);
    EXPECT_TRUE(ComboFeedback::main->gameObject().activeInHierarchy());
}

TEST_F(FieldPage, ATimeLevelShowsItsClockAndAScoreTarget) {
    Play({{"limitation", "Time"}, {"limit", 90}});
    w.RunSeconds(1.2);
    EXPECT_EQ(Shown("Limit/Moves/Label"), "(hidden)");
    EXPECT_EQ(Shown("Limit/Time/Label"), "Time 01:28"); // ninety seconds less a little over one
    EXPECT_EQ(Shown("Target/None/Count"), "1000");
}

TEST_F(FieldPage, ItsScoreBarRaisesTheFirstThenTheSecondStarOnAJumpToTheSecondThreshold) {
    Play({{"limit", 25}});
    SessionAssistant& session = *SessionAssistant::main;
    EXPECT_FALSE(StarShown("First"));
    session.score = 2000;
    w.RunSeconds(1.2); // past 1000 at 900 a second
    EXPECT_EQ(session.stars, 1);
    EXPECT_TRUE(StarShown("First"));
    EXPECT_FALSE(StarShown("Second"));
    w.RunSeconds(1.2);
    EXPECT_EQ(session.stars, 1) << "exactly the threshold does not earn the star";
    EXPECT_FALSE(StarShown("Second"));
    EXPECT_EQ(Shown("Score"), "2000");
    session.score = 2010;
    w.RunSeconds(0.2);
    EXPECT_EQ(session.stars, 2) << "a score above it does";
    EXPECT_TRUE(StarShown("Second"));
    EXPECT_FALSE(StarShown("Third"));
}

TEST_F(FieldPage, AnExtraThePlayerHasNoneOfOpensTheStoreOnItAndOneOwnedIsSpent) {
    Play({{"limit", 25}});
    UserProfile& profile = *ProfileAssistant::main->local_profile;
    profile.SetItemCount("move", 0);
    UiOperations::Run("AddExtraMoves", "");
    EXPECT_EQ(UIAssistant::main->currentPage, "Store");
    EXPECT_EQ(BoosterButton::boosterSelectedId, "move");
    EXPECT_EQ(SessionAssistant::main->movesCount, 25);

    profile.SetItemCount("move", 1);
    UiOperations::Run("AddExtraMoves", "");
    EXPECT_EQ(profile.GetItemCount("move"), 0);
    EXPECT_EQ(SessionAssistant::main->movesCount, 30);
}

// On a landscape screen, from 4:3 to 21:9, the bars stand beside the board as columns and the board takes
// the height; on a portrait one they stay above and below it. Counted from where the camera puts the
// board's corner cells and where the bars' elements lie on the screen.
TEST_F(FieldPage, TheBoardTakesTheHeightBetweenColumnsOnALandscapeScreen) {
    LevelProfile level = Testing::GameWorld::Level(std::vector<std::string>(9, "........."), {{"limit", 25}});
    ASSERT_TRUE(w.PlayLevel(level));
    const auto board = [this] {
        const Engine::Vector2 a = w.ScreenPointOf({0, 0});
        const Engine::Vector2 b = w.ScreenPointOf({8, 8});
        const float half = std::abs(b.y - a.y) / 8 / 2;
        return Bounds{std::min(a.x, b.x) - half, std::max(a.x, b.x) + half, std::min(a.y, b.y) - half,
                      std::max(a.y, b.y) + half};
    };
    const char* const parts[] = {"TopBar/Level",
                                 "TopBar/Limit",
                                 "TopBar/Score",
                                 "TopBar/ScoreBar",
                                 "TopBar/Target",
                                 "PauseButton/Pause",
                                 "BoosterBar/Boosters",
                                 "BoosterBar/Lives",
                                 "BoosterBar/BoosterList/Finger",
                                 "BoosterBar/BoosterList/Shaker"};
    struct Size {
        int width, height;
        bool landscape;
    };
    for (const Size& size :
         {Size{960, 720, true}, Size{1280, 720, true}, Size{1920, 1080, true}, Size{2560, 1080, true},
          Size{1680, 720, true}, Size{540, 960, false}, Size{720, 1280, false}, Size{1080, 2400, false}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        w.world.input().Push(Engine::InputEvent::Resize(size.width, size.height));
        w.RunSeconds(2); // the camera eases to the new framing
        const Bounds field = board();
        const auto screenHeight = static_cast<float>(size.height);
        EXPECT_GE(field.bottom, 0);
        EXPECT_LE(field.top, screenHeight);
        EXPECT_GE(field.left, 0);
        EXPECT_LE(field.right, static_cast<float>(size.width));
        for (const char* path : parts) {
            const Bounds b = ScreenBounds(path);
            EXPECT_FALSE(b.Overlaps(field)) << path << " lies over the board";
            EXPECT_GE(b.left, 0) << path;
            EXPECT_LE(b.right, static_cast<float>(size.width)) << path;
            EXPECT_GE(b.bottom, 0) << path;
            EXPECT_LE(b.top, screenHeight) << path;
        }
        std::string error;
        for (const char* button : {"PauseButton/Pause", "BoosterList/Finger", "BoosterList/Shaker"})
            EXPECT_TRUE(Lab::ButtonPress::Find(w.world, button, error)) << error;
        const Bounds top = ScreenBounds("TopBar");
        const Bounds boosters = ScreenBounds("BoosterBar");
        // Aiming a booster, its bar leaves every cell of the board to tap.
        UIAssistant::main->ShowPage("Booster");
        w.RunFrames(2);
        EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "Booster");
        for (const char* path : {"BoosterAim", "BoosterAim/Cancel"})
            EXPECT_FALSE(ScreenBounds(path).Overlaps(field)) << path << " lies over the board";
        EXPECT_TRUE(Lab::ButtonPress::Find(w.world, "BoosterAim/Cancel", error)) << error;
        UIAssistant::main->ShowPage("Field");
        w.RunFrames(2);
        if (size.landscape) {
            EXPECT_GE(field.top - field.bottom, 0.8f * screenHeight) << "the board takes the height";
            EXPECT_LE(top.right, field.left) << "the top bar is a column on the left";
            EXPECT_GE(boosters.left, field.right) << "the boosters a column on the right";
        } else {
            EXPECT_GE(top.bottom, field.top) << "the top bar stays above the board";
            EXPECT_LE(boosters.top, field.bottom) << "the boosters below it";
        }
    }
}

// The bars are drawn for a 1080-unit canvas; a tall phone's canvas is narrower (1080 × 2400 gives 966), so
// they shrink to fit it: on every portrait shape from 4:3 to 20:9 nothing on them leaves the screen and
// the pause button stays clear of the target box.
TEST_F(FieldPage, TheBarsFitEveryPortraitShapeWhole) {
    Play({{"limit", 25}});
    for (const auto& [width, height] : {std::pair{1536, 2048}, std::pair{1080, 1920}, std::pair{1080, 2160},
                                        std::pair{1170, 2532}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        w.world.input().Push(Engine::InputEvent::Resize(width, height));
        w.RunFrames(2);
        const Bounds pause = ScreenBounds("PauseButton/Pause");
        const Bounds target = ScreenBounds("TopBar/Target");
        EXPECT_GT(pause.left, target.right) << "the pause button covers the target box";
        for (const char* path : {"TopBar/Level", "TopBar/Target", "PauseButton/Pause", "BoosterBar/Boosters",
                                 "BoosterBar/BoosterList/Finger", "BoosterBar/BoosterList/Shaker"}) {
            const Bounds b = ScreenBounds(path);
            EXPECT_GE(b.left, 0) << path;
            EXPECT_LE(b.right, static_cast<float>(width)) << path;
            EXPECT_GE(b.bottom, 0) << path;
            EXPECT_LE(b.top, static_cast<float>(height)) << path;
        }
        const Bounds bar = ScreenBounds("BoosterBar");
        EXPECT_NEAR(bar.left, 0, 1) << "the bar still spans the screen";
        EXPECT_NEAR(bar.right, static_cast<float>(width), 1);
    }
}

} // namespace
