// The in-level page as the game shows it: the top bar's numbers, the target box and the stars that its
// score bar hands out, on the shipped page over a level in play.
#include "boosters/BoosterButton.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"
#include "session/ComboFeedback.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/UIAssistant.h"
#include "ui/UiOperations.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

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

} // namespace
