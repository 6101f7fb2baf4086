// The authored matching tables: the shipped files, broken files, and which shapes a row stands for.
#include "core/ChipInfo.h"
#include "core/GameData.h"
#include "session/MatchingConfig.h"
#include "session/SessionAssistant.h"
#include "session/Solution.h"
#include "support/GameWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;

namespace {

// The parsers take the known chip names as an argument and refuse a row that names another. Using
// the shipped catalogue keeps these tests in step with the game's data.
std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    for (const ChipInfo& info : GameData::Load(ZELK_DATA_DIR).chipInfos)
        names.push_back(info.name);
    return names;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace

TEST(MatchingConfig, TheShippedTablesLoadAndEverySessionCarriesThemInPriorityOrder) {
    // Read straight from the data folder, apart from any world, to have something to hold the
    // session's own tables against.
    const MatchingConfig shipped = MatchingConfig::Read(ZELK_DATA_DIR, CatalogueNames());
    ASSERT_FALSE(shipped.combinations.empty());
    EXPECT_TRUE(shipped.squareCombination);

    Testing::GameWorld w;
    const SessionAssistant& session = *SessionAssistant::main;
    ASSERT_EQ(session.combinations.size(), shipped.combinations.size());
    // Rows run from the lowest priority number to the highest. Neighbours with equal numbers pass
    // as well, since neither is less than the other.
    EXPECT_TRUE(
        std::is_sorted(session.combinations.begin(), session.combinations.end(),
                       [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; }));
    EXPECT_EQ(session.mixes.size(), shipped.mixes.size());
    EXPECT_EQ(session.squareCombination, shipped.squareCombination);
}

TEST(MatchingConfig, ABrokenFileIsRefusedWholeWithItsFileEntryAndField) {
    struct Case {
        bool mixes;
        const char* text;
        const char* message;
    };
    // The messages are fragments to be found in the full error text, and entries are counted from
    // 1. Unknown fields such as "diagonal" are refused rather than skipped. The last case shows
    // that a mix is the same pair in either order, so listing SimpleBomb with CrossBomb after
    // CrossBomb with SimpleBomb is a repeat.
    const std::vector<Case> cases{
        {false, "{", "combinations.json: "},
        {false, "[]", "combinations.json: file: "},
        {false, R"({"squareCombination": true})", "combinations.json: combinations: "},
        {false, R"({"squareCombination": "yes", "combinations": []})",
         "combinations.json: squareCombination: "},
        {false, R"({"combinations": [{"chip": "CrossBomb"}, {"priority": 1}]})",
         "combinations.json: entry 2: chip: "},
        {false, R"({"combinations": [{"chip": "Rocket"}]})",
         "entry 1: chip: \"Rocket\" is not in the chip catalogue"},
        {false, R"({"combinations": [{"chip": "CrossBomb", "minCount": "four"}]})", "entry 1: minCount: "},
        {false, R"({"combinations": [{"chip": "CrossBomb", "diagonal": true}]})", "entry 1: "},
        {true, R"({"pair": {"a": "CrossBomb", "b": "SimpleBomb"}})", "mixes.json: file: "},
        {true, R"([{"pair": {"a": "CrossBomb", "b": "SimpleBomb"}, "function": "Explode"}])",
         "mixes.json: entry 1: function: \"Explode\" is not a mix operation"},
        {true, R"([{"pair": {"a": "CrossBomb"}, "function": "CrossSimpleMix"}])",
         "mixes.json: entry 1: pair.b: "},
        {true,
         R"([{"pair": {"a": "CrossBomb", "b": "SimpleBomb"}, "function": "CrossSimpleMix"},
             {"pair": {"a": "SimpleBomb", "b": "CrossBomb"}, "function": "SimpleMix"}])",
         "mixes.json: entry 2: pair: SimpleBomb and CrossBomb are listed before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MatchingConfig config;
        // Both tables start with one recognisable row. A parser that stored entries before it
        // found the error, or cleared the table first, would change the counts or the name checked
        // below.
        config.combinations = {Combinations{7, "Kept", true, true, false, 4}};
        config.mixes = {Mix{{"Kept", "Kept"}, "SimpleMix"}};
        std::vector<std::string> errors;
        // Errors are collected in the list and not thrown, so the state of the config can be
        // examined after a refusal.
        if (c.mixes)
            MatchingConfig::ParseMixes(c.text, "config/mixes.json", CatalogueNames(), config, errors);
        else
            MatchingConfig::ParseCombinations(c.text, "config/combinations.json", CatalogueNames(), config,
                                              errors);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(Joined(errors).find(c.message), std::string::npos) << Joined(errors);
        EXPECT_EQ(config.combinations.size(), 1u) << "what was stored stays";
        EXPECT_EQ(config.combinations[0].chip, "Kept");
        EXPECT_EQ(config.mixes.size(), 1u);
    }
}

TEST(MatchingConfig, AReadTableIsSortedAndKeepsTheDefaultsOfWhatItLeavesOut) {
    MatchingConfig config;
    std::vector<std::string> errors;
    // The rows are given in the wrong order, priority 5 before -1, so Ladybird can come first only
    // if the parser sorts. The CrossBomb row leaves out its shape and count and must end up with
    // both line directions, no square and a minimum of 4.
    MatchingConfig::ParseCombinations(
        R"({"squareCombination": false, "combinations": [{"priority": 5, "chip": "CrossBomb"},
                                                         {"priority": -1, "chip": "Ladybird", "square": true}]})",
        "combinations.json", CatalogueNames(), config, errors);
    ASSERT_TRUE(errors.empty()) << Joined(errors);
    EXPECT_FALSE(config.squareCombination);
    ASSERT_EQ(config.combinations.size(), 2u);
    EXPECT_EQ(config.combinations[0].chip, "Ladybird");
    const Combinations& line = config.combinations[1];
    EXPECT_TRUE(line.horizontal && line.vertical && !line.square);
    EXPECT_EQ(line.minCount, 4);
}

TEST(MatchingConfig, ARowMatchesByShapeAndASquareRowIgnoresItsLineFields) {
    auto solution = [](int count, bool h, bool v, bool q) {
        Solution s;
        s.count = count;
        s.h = h;
        s.v = v;
        s.q = q;
        return s;
    };
    struct Case {
        // The values after the name are the two line flags, the square flag and the minimum count.
        Combinations row;
        Solution solution;
        bool matches;
    };
    // A square row asks for a square and nothing else: the first case passes with 4 chips although
    // its minimum is 9. With both line flags set, a solution needs both directions and enough
    // chips, so 5 chips in a single line fail. With no flag set, the count alone decides and even
    // a square passes. In the last case 9 chips are plenty, but a square is not a line.
    const std::vector<Case> cases{
        {{0, "X", true, true, true, 9}, solution(4, false, false, true), true},
        {{0, "X", true, true, true, 4}, solution(5, true, true, false), false},
        {{0, "X", true, true, false, 5}, solution(5, true, true, false), true},
        {{0, "X", true, true, false, 5}, solution(5, true, false, false), false},
        {{0, "X", false, false, false, 4}, solution(4, false, true, false), true},
        {{0, "X", false, false, false, 5}, solution(4, true, false, false), false},
        {{0, "X", false, false, false, 4}, solution(4, false, false, true), true},
        {{0, "X", true, false, false, 4}, solution(9, false, false, true), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].row.Matches(cases[i].solution), cases[i].matches) << "case " << i;
}
