// The floating score label: where it appears, how it is coloured, and that it goes away by itself.
#include "board/ContentAssistant.h"
#include "board/Gradient.h"
#include "board/Slot.h"
#include "engine/DrawList.h"
#include "engine/Text.h"
#include "session/ScoreBubble.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <string>

using namespace Zelk;
using Engine::Color;
using Engine::Vector3;

namespace {

void ExpectNear(Color a, Color b, const std::string& what) {
    // The gradient works in 8-bit channels.
    EXPECT_NEAR(a.r, b.r, 0.5f / 255) << what;
    EXPECT_NEAR(a.g, b.g, 0.5f / 255) << what;
    EXPECT_NEAR(a.b, b.b, 0.5f / 255) << what;
}

struct ScoreBubbleTest : ::testing::Test {
    Testing::GameWorld g;
    Engine::GameObject* board = nullptr;
    Engine::GameObject* cell = nullptr;

    void SetUp() override {
        board = g.world.CreateObject("Slots");
        board->transform().localPosition = {0.5f, -1, 0};
        Slot::folder = board;
        cell = g.world.CreateObject("Cell");
        cell->transform().localPosition = {2, 3, 0};
    }
};

TEST_F(ScoreBubbleTest, ALabelShowsItsScoreInItsColourOnTheBoardAndGoesAway) {
    // The template's own end colour, for labels that keep their colours.
    Engine::GameObject* plain = ContentAssistant::main->GetItem("ScoreBubble");
    ASSERT_NE(plain, nullptr);
    const Color authored = plain->GetComponentInChildren<Gradient>()->EndColor;
    Engine::Destroy(plain);

    struct Case {
        int colourId;
        Color end;
    };
    const Case cases[] = {
        {-1, authored}, {0, {1, 0.3f, 0.3f}}, {2, {0.3f, 0.8f, 1}}, {5, {1, 0.6f, 0.3f}}, {6, authored}};
    for (const Case& c : cases) {
        ScoreBubble* bubble = ScoreBubble::Bubbling(13, cell->transform(), c.colourId);
        ASSERT_NE(bubble, nullptr);
        const Engine::Ref<ScoreBubble> alive(bubble);
        g.RunFrames(1);
        const std::string what = "colour id " + std::to_string(c.colourId);
        EXPECT_EQ(bubble->text->text, "13") << what;
        EXPECT_EQ(bubble->transform().parent(), &board->transform()) << what;
        EXPECT_EQ(bubble->transform().position(), Vector3(2, 3, 0)) << what;
        ASSERT_TRUE(bubble->text->cornerColors) << what;
        ExpectNear(bubble->text->cornerColors->bottomLeft, c.end, what);
        ExpectNear(bubble->text->cornerColors->topLeft, Color::white(), what);

        g.RunSeconds(0.8);
        EXPECT_TRUE(alive) << what << ": still floating";
        g.RunSeconds(0.2);
        EXPECT_FALSE(alive) << what << ": removed once its clip has played";
    }
}

TEST_F(ScoreBubbleTest, TheFrameALabelAppearsInShowsItsScoreInItsColour) {
    // Made in the middle of a frame, as the session makes them: what that frame draws must already be the
    // label's own score and colour, not the template's gold "0".
    ScoreBubble* bubble = ScoreBubble::Bubbling(120, cell->transform(), 2);
    ASSERT_NE(bubble, nullptr);
    const Engine::DrawList list = Engine::DrawList::Build(g.world);
    int labels = 0;
    for (const Engine::DrawItem& item : list.items) {
        if (item.kind != Engine::DrawItem::Kind::Text || !item.source ||
            &item.source->gameObject() != &bubble->text->gameObject())
            continue;
        ++labels;
        EXPECT_EQ(item.text, "120");
        ASSERT_TRUE(item.cornerColors);
        ExpectNear(item.cornerColors->bottomLeft, {0.3f, 0.8f, 1}, "the first frame's end colour");
        EXPECT_EQ(item.position, Vector3(2, 3, 0));
    }
    EXPECT_EQ(labels, 1);
}

TEST_F(ScoreBubbleTest, TheShortFormKeepsTheLabelsColoursAndNothingComesWithoutACatalogue) {
    ScoreBubble* bubble = ScoreBubble::Bubbling(5, cell->transform());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->colorID, -1);
    EXPECT_EQ(bubble->score, 5);

    Engine::Destroy(&ContentAssistant::main->gameObject());
    g.RunFrames(1);
    EXPECT_EQ(ScoreBubble::Bubbling(5, cell->transform(), 1), nullptr);
}

} // namespace
