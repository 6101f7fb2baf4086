#include "core/LevelFile.h"
#include "game/GameStart.h"
#include "lab/LabLevel.h"
#include "lab/Tune.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Zelk::Lab {
namespace {

const Engine::Content& Content() {
    return GameStart::LoadContent(ZELK_DATA_DIR);
}

// A small level that the bot wins nearly always with 8 moves, designed to be won half the time.
LabLevel HalfLevel() {
    Content();
    return LabLevel::FromText(R"({"width": 5, "height": 5, "colorCount": 4, "target": "None", "limit": 8,
        "firstStarScore": 50, "secondStarScore": 400, "thirdStarScore": 10000, "ai_difficult": 0.5,
        "board": {"cells": ["GGGGG", ".....", ".....", ".....", "....."]}})",
                              "half.json");
}

// Tuning moves the win rate to the design on the seeds it measured, and the seeds it confirms on are
// others: a level that was far off ends within reach of its design.
TEST(Tune, BringsAScoreLevelToItsDesignOnTwoSeedSets) {
    TuneOptions options;
    options.plays = 30;
    options.seed = 5;
    const TuneResult r = Tune::Level(Content(), HalfLevel(), options);
    EXPECT_GT(r.was.rate, 0.8);
    ASSERT_FALSE(r.changes.empty());
    EXPECT_EQ(r.changes.front().name, "firstStarScore");
    EXPECT_GT(r.tuned->firstStarScore, 50);
    EXPECT_LT(std::abs(r.now.rate - 0.5), std::abs(r.was.rate - 0.5));
    EXPECT_TRUE(r.Holds()) << r.now.rate << " " << r.confirmed.rate;
    EXPECT_THAT(r.why.back(), testing::HasSubstr("confirmed on seeds 35–64"));
}

// Applying writes only the numbers asked for and keeps the file as it was around them; a field that is
// not there once is refused.
TEST(Tune, ApplyWritesOnlyTheFieldsKeepingTheFile) {
    const std::string text = "{\n  \"comment\": \"limit: 30 moves\",\n  \"limit\":   30,\n"
                             "  \"firstStarScore\": 1500, \"thirdStarScore\": 2300,\n  \"board\": {}\n}\n";
    EXPECT_EQ(Tune::Apply(text, {{"limit", 30, 26}, {"thirdStarScore", 2300, 2610}}),
              "{\n  \"comment\": \"limit: 30 moves\",\n  \"limit\":   26,\n"
              "  \"firstStarScore\": 1500, \"thirdStarScore\": 2610,\n  \"board\": {}\n}\n");
    EXPECT_THAT(
        [&] {
            Tune::Apply(text, {{"secondStarScore", 2000, 2100}});
        },
        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("secondStarScore: found 0 times")));
    EXPECT_THAT(
        [&] {
            Tune::Apply(text + text, {{"limit", 30, 26}});
        },
        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("limit: found 2 times")));
}

} // namespace
} // namespace Zelk::Lab
