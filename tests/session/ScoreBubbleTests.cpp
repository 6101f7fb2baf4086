// The floating score label: where it appears, how it is coloured, and that it goes away by itself.
#include "board/ContentAssistant.h"
#include "board/Gradient.h"
#include "board/Slot.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "session/ScoreBubble.h"
#include "support/GameWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace Zelk;
using Engine::Color;
using Engine::Vector3;

namespace {

// A channel rounded to the nearest 8-bit step is off by at most half a step, 0.5/255 or about
// 0.002, which is the tolerance used for each channel. Alpha is not compared.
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
        // The board stands off the origin so that world and local positions differ. A label that
        // merely took the cell's (2, 3) as its local position under the board would show at (2.5,
        // 2) and fail the position check.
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
    // One after the other, so each label after the first is the one before taken up again: nothing of its
    // last colour stays with it.
    const Case cases[] = {
        {-1, authored}, {0, {1, 0.3f, 0.3f}}, {2, {0.3f, 0.8f, 1}}, {5, {1, 0.6f, 0.3f}}, {6, authored}};
    const ScoreBubble* first = nullptr;
    for (const Case& c : cases) {
        ScoreBubble* bubble = ScoreBubble::Bubbling(13, cell->transform(), c.colourId);
        ASSERT_NE(bubble, nullptr);
        if (!first)
            first = bubble;
        EXPECT_EQ(bubble, first) << "a label at rest is taken up again";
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
        ASSERT_TRUE(alive);
        EXPECT_TRUE(bubble->gameObject().activeInHierarchy()) << what << ": still floating";
        g.RunSeconds(0.2);
        ASSERT_TRUE(alive);
        EXPECT_FALSE(bubble->gameObject().activeInHierarchy())
            << what << ": put away once its clip has played";
        EXPECT_NE(bubble->transform().parent(), &board->transform())
            << what << ": the board's removal keeps it";
    }
}

// A component that makes a label in its update, as the board's kinds make them in the middle of a frame.
class MakesALabel : public Engine::Component {
public:
    Engine::Transform* where = nullptr;
    std::int32_t score = 0;
    Engine::Ref<ScoreBubble> made;

protected:
    void Update() override {
        if (where && score > 0)
            made = ScoreBubble::Bubbling(std::exchange(score, 0), *where, 2);
    }
};

// What the player sees of a label, frame by frame from the frame it appears in until it is gone.
std::vector<std::string> Life(Testing::GameWorld& g, MakesALabel& maker, std::int32_t score) {
    maker.score = score;
    g.RunFrames(1);
    std::vector<std::string> seen;
    const Engine::Ref<ScoreBubble> bubble = maker.made;
    for (int frame = 0; frame < 120 && bubble && bubble->gameObject().activeInHierarchy(); ++frame) {
        const Engine::DrawList list = Engine::DrawList::Build(g.world);
        std::string line;
        for (const Engine::DrawItem& item : list.items)
            if (item.kind == Engine::DrawItem::Kind::Text && item.source &&
                &item.source->gameObject() == &bubble->text->gameObject())
                line += fmt::format("{} at ({:.4f}, {:.4f}) scale ({:.4f}, {:.4f}) end {:.3f} ", item.text,
                                    item.position.x, item.position.y, item.scale.x, item.scale.y,
                                    item.cornerColors ? item.cornerColors->bottomLeft.b : -1.0f);
        seen.push_back(line);
        g.RunFrames(1);
    }
    return seen;
}

TEST_F(ScoreBubbleTest, ALabelTakenUpAgainLivesAsANewOne) {
    // The maker comes first in the frame's updates, so a label taken up again would be updated in the
    // very frame it appears, which a new one never is.
    auto* maker = g.world.CreateObject("Maker")->AddComponent<MakesALabel>();
    maker->where = &cell->transform();
    const std::vector<std::string> fresh = Life(g, *maker, 120);
    const ScoreBubble* made = maker->made.get();
    ASSERT_GT(fresh.size(), 50u) << "the clip plays for 0.9 s";
    EXPECT_EQ(fresh.front().rfind("120 at (2.0000, 3.0000)", 0), 0u) << fresh.front();
    const std::vector<std::string> again = Life(g, *maker, 120);
    EXPECT_EQ(maker->made.get(), made) << "the label at rest is the one taken up";
    EXPECT_EQ(again, fresh);
    const std::vector<std::string> other = Life(g, *maker, 75);
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(other.front().rfind("75 at (2.0000, 3.0000)", 0), 0u) << "its new score from its first frame";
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
    // Destruction takes effect with the frame, so the catalogue is really gone before the next
    // label is asked for.
    g.RunFrames(1);
    EXPECT_EQ(ScoreBubble::Bubbling(5, cell->transform(), 1), nullptr);
}

} // namespace
