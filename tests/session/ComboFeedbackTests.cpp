// Praise after a swap that set off a long cascade.
#include "core/ProjectParameters.h"
#include "engine/AudioLog.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "session/BoardFixture.h"
#include "session/ComboFeedback.h"
#include "ui/LocalizationAssistant.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Zelk;
using Testing::BoardFixture;

namespace {

// Makes one swap on a fixed board and checks whether the praise label and its sound follow. SetUp
// leaves a single ComboFeedback in the world, with a label the test holds; Play, Drag and Settle
// then bring the board to rest, and the session's matchCount is compared with the scans expected.
// Three scans are praised, one or two are not. The label keeps its text after it is hidden, so the
// phrase can still be compared at the end.
struct PraiseCase {
    const char* name;
    std::vector<std::string> chips;
    // Column and row counted from the bottom left, though chips lists the top row first: in
    // two_cascades {2, 0} is the 1 in the middle of 31133.
    int2 dragged;
    Side side;
    int scans; // the swap's own match and its cascades
    bool praised;
    friend void PrintTo(const PraiseCase& c, std::ostream* os) { *os << c.name; }
};

class Praise : public BoardFixture, public ::testing::WithParamInterface<PraiseCase> {
protected:
    void SetUp() override {
        // The in-level page has its own praise; these tests watch one whose label they hold.
        for (ComboFeedback* onPage : w.world.FindObjectsOfType<ComboFeedback>(true))
            w.world.Destroy(&onPage->gameObject());
        Engine::GameObject* feedback = w.world.CreateObject("ComboFeedback");
        // The label exists before ComboFeedback is added, so it is there whenever the component
        // looks for it.
        label = w.world.CreateObject("Label", &feedback->transform())->AddComponent<Engine::Text>();
        feedback->AddComponent<ComboFeedback>();
    }

    int PraiseSounds() {
        int n = 0;
        for (const auto& f : ProjectParameters::main->feedbacks)
            n += w.audioLog().Count(f.audioClipName);
        return n;
    }

    Engine::Text* label = nullptr;
};

} // namespace

TEST_P(Praise, PraiseNeedsTheSwapsMatchAndTwoCascades) {
    const PraiseCase& c = GetParam();
    EXPECT_FALSE(label->gameObject().activeSelf()) << "hidden until there is something to praise";
    Play(c.chips);
    w.Drag(c.dragged, c.side);
    Settle();
    w.RunSeconds(1);
    ASSERT_EQ(session().matchCount, c.scans);

    const auto& feedbacks = ProjectParameters::main->feedbacks;
    ASSERT_FALSE(feedbacks.empty());
    const bool shown = std::any_of(feedbacks.begin(), feedbacks.end(), [&](const ComboFeedback::Feedback& f) {
        return label->text == LocalizationAssistant::Phrase(f.text);
    });
    EXPECT_EQ(shown, c.praised);
    EXPECT_EQ(label->text.starts_with("praise_"), false)
        << "the praise in the player's language, not its key";
    EXPECT_EQ(PraiseSounds(), c.praised ? 1 : 0);
    EXPECT_FALSE(label->gameObject().activeSelf()) << "hidden again once its clip has played";
}

// In two_cascades the swap turns the bottom row into 31333; the 333 goes and the chips above fall
// to give 31112, then the 111 goes and leaves 33322, whose 333 is the third scan.
INSTANTIATE_TEST_SUITE_P(
    Matching, Praise,
    ::testing::Values(PraiseCase{"no_cascade", {"313", "121"}, {1, 1}, Side::Bottom, 1, false},
                      PraiseCase{"one_cascade", {"3223", "1121"}, {3, 0}, Side::Left, 2, false},
                      PraiseCase{
                          "two_cascades", {"41122", "22323", "43312", "31133"}, {2, 0}, Side::Top, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Praise, ASessionStartedAfreshIsPraisedAgain) {
    // A restart or the next level counts swaps and scans from 0 again.
    const std::vector<std::string> cascades{"41122", "22323", "43312", "31133"};
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Play(cascades);
        w.Drag({2, 0}, Side::Top);
        Settle();
        w.RunSeconds(1);
        ASSERT_EQ(session().matchCount, 3);
        // The audio log keeps counting across both rounds, so one praise per round gives 1, then
        // 2.
        EXPECT_EQ(PraiseSounds(), attempt) << "attempt " << attempt;
    }
}
