// The in-level display: the score bar and its stars, the score counter, the result stars, the colour
// counters, the target description and the masks, on objects built in the test over the real services.
#include "core/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/ColorTargetBar.h"
#include "ui/LimitationMask.h"
#include "ui/LocalizationAssistant.h"
#include "ui/ModeMask.h"
#include "ui/ScoreBar.h"
#include "ui/ScoreBarStar.h"
#include "ui/ScoreCounter.h"
#include "ui/ScoreStar.h"
#include "ui/ScreenOrientationMask.h"
#include "ui/TargetDescriptionDisplay.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

// No level is started here: the tests write the level, the session's score, stars and counts, and
// the profile's best score directly, then switch a display on and read what it shows.
struct DisplayTest : ::testing::Test {
    Testing::GameWorld w;
    // Members are set up in the order they are declared, so the world has to stay above this line:
    // its constructor brings up the session service that the reference binds to.
    SessionAssistant& session = *SessionAssistant::main;

    // Swaps the current level without starting it, so no board is built and the session keeps the
    // values a test gives it. Each call replaces the whole record: a test that calls it again
    // loses the thresholds from SetUp unless it passes them anew.
    void SetLevel(nlohmann::json record, std::vector<std::string> cells = {"...", "..."}) {
        LevelProfile level = Testing::GameWorld::Level(cells, std::move(record));
        // The number under which the profile keeps this level's best score; the result star test
        // saves its 2100 under the same 7.
        level.level = 7;
        LevelProfile::main = std::make_shared<const LevelProfile>(level);
    }
    void SetUp() override {
        SetLevel({{"firstStarScore", 1000}, {"secondStarScore", 2000}, {"thirdStarScore", 3000}});
    }

    // An object with components added while it is off, so that their fields are set before they wake.
    template <class... T> Engine::GameObject* Make(const char* name, Engine::Transform* parent = nullptr) {
        Engine::GameObject* o = w.world.CreateObject(name, parent);
        // The components are then added from left to right, so the Slider, Text or Image named
        // first is already there when the display that uses it arrives.
        o->SetActive(false);
        (o->AddComponent<T>(), ...);
        // Returned still switched off: the caller sets the fields and then calls SetActive(true).
        return o;
    }
};

TEST_F(DisplayTest, TheScoreBarRaisesTheFirstThenTheSecondStarOnAJumpToTheSecondThreshold) {
    Engine::GameObject* bar = Make<Engine::Slider, ScoreBar>("ScoreBar");
    Engine::GameObject* first = Make<Engine::Image, ScoreBarStar>("First", &bar->transform());
    Engine::GameObject* second = Make<Engine::Image, ScoreBarStar>("Second", &bar->transform());
    second->GetComponent<ScoreBarStar>()->starType = StarType::Second;
    // The bar above them is still off, so neither star is active in the hierarchy yet; switching
    // the bar on last brings in all three together.
    first->SetActive(true);
    second->SetActive(true);
    bar->SetActive(true);
    EXPECT_FALSE(first->GetComponent<Engine::Image>()->enabled());

    std::vector<std::pair<StarType, double>> heard;
    // Each star is noted with the unscaled time, the same clock that RunSeconds counts, so the
    // moments can be measured from start.
    ScoreBar::onStarGet.AddListener([&](StarType s) { heard.emplace_back(s, Engine::Time::unscaledTime()); });
    const double start = Engine::Time::unscaledTime();
    // Between the second and third thresholds: the bar passes two stars and comes to rest at 2500
    // after about 2.8 s, well within the 4 s run.
    session.score = 2500;
    w.RunSeconds(4);

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, StarType::First);
    EXPECT_EQ(heard[1].first, StarType::Second);
    // 0.3 of the third threshold per second: 1000 after 1.11 s, 2000 after 2.22 s.
    EXPECT_NEAR(heard[0].second - start, 1000.0 / 900.0, 0.05);
    // The tolerance of 0.05 s is three frames at the world's 1/60 s.
    EXPECT_NEAR(heard[1].second - start, 2000.0 / 900.0, 0.05);
    EXPECT_EQ(session.stars, 2);
    EXPECT_NEAR(bar->GetComponent<Engine::Slider>()->value(), 2500.0f / 3000.0f, 1e-4f);
    EXPECT_TRUE(first->GetComponent<Engine::Image>()->enabled());
    EXPECT_TRUE(second->GetComponent<Engine::Image>()->enabled());

    // Switched on again, a bar star shows what has been earned at once.
    second->SetActive(false);
    second->SetActive(true);
    EXPECT_TRUE(second->GetComponent<ScoreBarStar>()->filled);
}

TEST_F(DisplayTest, ScoreBarEndsAtTheThresholdsAndJumpsToTheScoreWhenSwitchedOn) {
    struct Case {
        std::int32_t score;
        std::int32_t stars;
        // The slider's value, the score divided by the third threshold and held at 1: 2001 gives
        // 0.667 and 4200 gives 1. At exactly 3000 the bar is full while the third star is still
        // unearned.
        float shown;
    };
    // A star needs a score above its threshold; the bar stops at the third.
    for (const Case c : {Case{2000, 1, 2000.0f / 3000.0f}, Case{2001, 2, 2001.0f / 3000.0f},
                         Case{999, 0, 0.333f}, Case{3000, 2, 1.0f}, Case{4200, 3, 1.0f}}) {
        SCOPED_TRACE(c.score);
        // The session outlives each bar; without this the 999 case would begin with the 2 stars
        // left by the case before it.
        session.stars = 0;
        session.score = c.score;
        Engine::GameObject* bar = Make<Engine::Slider, ScoreBar>("ScoreBar");
        bar->SetActive(true); // switched on with the score already there: no rolling up
        w.RunFrames(1);
        EXPECT_EQ(session.stars, c.stars);
        EXPECT_NEAR(bar->GetComponent<Engine::Slider>()->value(), c.shown, 1e-3f);
        w.world.Destroy(bar);
        w.RunFrames(1);
    }
}

TEST_F(DisplayTest, TheScoreCounterRollsToTheScoreAtTheBarsPace) {
    Engine::GameObject* o = Make<Engine::Text, ScoreCounter>("Score");
    o->SetActive(true);
    const Engine::Text& text = *o->GetComponent<Engine::Text>();
    session.score = 450; // half a second at 900 per second
    // 15 frames of 1/60 s are a quarter of a second, and 0.25 × 900 = 225, half of the way.
    w.RunFrames(15);
    EXPECT_EQ(text.text, "225");
    // Four times what the remaining 225 points need, so this also shows that the counter stops at
    // the score and does not run past it.
    w.RunSeconds(1);
    EXPECT_EQ(text.text, "450");
}

TEST_F(DisplayTest, ResultStarsFillFromThisScoreOrTheBestOne) {
    // The best score, 2100, lies above the second threshold and the current one, 1500, below it,
    // so the second star tells which of the two was read.
    ProfileAssistant::main->local_profile->SetScore(7, 2100);
    session.score = 1500;
    struct Case {
        StarType star;
        bool fromCurrentScore;
        bool filled;
    };
    const Case cases[] = {{StarType::First, true, true},
                          {StarType::Second, true, false},
                          {StarType::Second, false, true},
                          {StarType::Third, false, false}};
    for (const Case& c : cases) {
        Engine::GameObject* o = Make<Engine::Image, ScoreStar>("Star");
        auto* star = o->GetComponent<ScoreStar>();
        star->starType = c.star;
        star->fromCurrentScore = c.fromCurrentScore;
        star->fullStar = "StarFull";
        star->emptyStar = "StarEmpty";
        o->SetActive(true);
        // Just switched on, even a star that will be filled shows the empty sprite, until its
        // first look at the score.
        EXPECT_EQ(o->GetComponent<Engine::Image>()->sprite, "StarEmpty");
        w.RunSeconds(0.6); // the stars look at the score twice a second
        EXPECT_EQ(star->filled, c.filled) << static_cast<int>(c.star) << c.fromCurrentScore;
        EXPECT_EQ(o->GetComponent<Engine::Image>()->sprite, c.filled ? "StarFull" : "StarEmpty");
    }
    // A score equal to the threshold is not above it.
    session.score = 1000;
    // The star keeps its default fields. It has to be the first star reading the current score:
    // the saved best of 2100 would fill it already at 1000.
    Engine::GameObject* o = Make<Engine::Image, ScoreStar>("Star");
    o->SetActive(true);
    w.RunSeconds(0.6);
    EXPECT_FALSE(o->GetComponent<ScoreStar>()->filled);
    session.score = 1001;
    w.RunSeconds(0.6);
    EXPECT_TRUE(o->GetComponent<ScoreStar>()->filled);
}

TEST_F(DisplayTest, ColourCountersShowWhatIsLeftAndHideAColourThatIsDone) {
    SetLevel({{"target", "Color"}});
    Engine::GameObject* bar = Make<ModeMask, ColorTargetBar>("ColorTargetBar");
    bar->GetComponent<ModeMask>()->visibleMask = {FieldTarget::Color};
    auto* counters = bar->GetComponent<ColorTargetBar>();
    // Items and counters are matched by index with the six entries of countOfEachTargetCount, so
    // the three lists must keep the same order.
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject* item = w.world.CreateObject("Item", &bar->transform());
        counters->items.emplace_back(item);
        counters->counters.emplace_back(
            w.world.CreateObject("Count", &item->transform())->AddComponent<Engine::Text>());
    }
    session.countOfEachTargetCount = {2, 0, 5, 0, 0, 1};
    bar->SetActive(true);
    w.RunFrames(1);
    EXPECT_TRUE(counters->items[0]->activeSelf());
    EXPECT_FALSE(counters->items[1]->activeSelf());
    EXPECT_EQ(counters->counters[2]->text, "5");
    // The bar stays on through this change, so the item has to go by the bar's own update within
    // the next frame.
    session.countOfEachTargetCount[0] = 0;
    w.RunFrames(1);
    EXPECT_FALSE(counters->items[0]->activeSelf());

    // On a level of another target the bar stays out of sight whatever the counters say.
    SetLevel({{"target", "None"}});
    bar->SetActive(false);
    bar->SetActive(true);
    w.RunFrames(1);
    // This colour still has 5 left, so its count cannot be what hides it; the level's target is.
    EXPECT_FALSE(counters->items[2]->activeSelf());
}

TEST_F(DisplayTest, TheTargetDescriptionFillsInTheNumbers) {
    struct Case {
        nlohmann::json record;
        std::vector<std::string> cells;
        // Rows of the jelly layer, covering the same cells as the level; empty when the level has
        // none.
        std::vector<std::string> jelly;
        const char* shown;
    };
    const std::vector<std::string> rows = {".......", "......."};
    // Jelly is counted by cells and not by layers: seven cells of 1 and seven of 2 make 14, not
    // 21. Time limits are in seconds, so 90 reads 01:30 and 600 reads 10:00.
    const Case cases[] = {
        {{{"target", "Jelly"}, {"limit", 30}}, rows, {"1111111", "2222222"}, "Clear 14 jelly in 30 moves."},
        {{{"target", "None"}, {"limitation", "Time"}, {"limit", 90}},
         rows,
         {},
         "Score 1000 points in 01:30."},
        {{{"target", "Color"}, {"limitation", "Time"}, {"limit", 600}},
         rows,
         {},
         "Collect the chips shown in 10:00."},
    };
    for (const Case& c : cases) {
        nlohmann::json record = c.record;
        record["firstStarScore"] = 1000;
        if (!c.jelly.empty())
            record["board"]["jelly"] = c.jelly;
        SetLevel(record, c.cells);
        Engine::GameObject* o = Make<Engine::Text, TargetDescriptionDisplay>("Target");
        // The text is read with no frame stepped, so it must be written as the object is switched
        // on, which is why the level is set first.
        o->SetActive(true);
        EXPECT_EQ(o->GetComponent<Engine::Text>()->text, c.shown);
    }
}

TEST_F(DisplayTest, MasksShowTheirChildrenForTheirKindOfLevelAndScreen) {
    SetLevel({{"target", "Jelly"}, {"limitation", "Time"}}, {"...", "..."});
    // A mask hides its children and stays active itself, so the child's own flag is what to read.
    auto childShown = [](Engine::GameObject* mask) {
        return mask->transform().GetChild(0)->gameObject().activeSelf();
    };
    // The child has to exist before the mask is switched on, because the first checks follow
    // without a frame in between.
    auto withChild = [&](Engine::GameObject* mask) {
        w.world.CreateObject("Child", &mask->transform());
        mask->SetActive(true);
        return mask;
    };
    Engine::GameObject* moves = Make<LimitationMask>("Moves");
    moves->GetComponent<LimitationMask>()->visibleMask = {Limitation::Moves};
    Engine::GameObject* time = Make<LimitationMask>("Time");
    // The list names the kinds of level that show the children; one match is enough, so this mask
    // shows on a time level and the one above does not.
    time->GetComponent<LimitationMask>()->visibleMask = {Limitation::Moves, Limitation::Time};
    Engine::GameObject* jelly = Make<ModeMask>("Jelly");
    jelly->GetComponent<ModeMask>()->visibleMask = {FieldTarget::Jelly};
    Engine::GameObject* portrait = Make<ScreenOrientationMask>("Portrait");
    Engine::GameObject* landscape = Make<ScreenOrientationMask>("Landscape");
    landscape->GetComponent<ScreenOrientationMask>()->screenOrientation =
        ScreenOrientationMask::ScreenOrientation::Landscape;
    for (Engine::GameObject* mask : {moves, time, jelly, portrait, landscape})
        withChild(mask);
    EXPECT_FALSE(childShown(moves));
    EXPECT_TRUE(childShown(time));
    EXPECT_TRUE(childShown(jelly));
    EXPECT_TRUE(childShown(portrait)); // headless screens are 1080 × 1920
    EXPECT_FALSE(childShown(landscape));

    // The resize is queued as input, so it takes stepped frames to reach the masks, which stay
    // switched on and must follow it by themselves.
    w.world.input().Push(Engine::InputEvent::Resize(1920, 1080));
    w.RunFrames(2);
    EXPECT_FALSE(childShown(portrait));
    EXPECT_TRUE(childShown(landscape));
}

} // namespace
