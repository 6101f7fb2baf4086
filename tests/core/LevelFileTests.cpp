// Level files: how the layers map onto cells, what is refused and what is only warned about.
#include "CoreWorld.h"
#include "core/Field.h"
#include "core/GameData.h"
#include "core/LevelFile.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Zelk;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The fixed name and number give the messages one common start, "t.json: level 3: ".
LevelFile::Result Parse(const std::string& text) {
    return LevelFile::Parse(text, "t.json", 3);
}

// Gives null where the board has a hole. The pointer leads into the profile's own list and lasts
// only as long as that list is unchanged.
const SlotSettings* Cell(const LevelProfile& p, int x, int y) {
    for (const SlotSettings& s : *p.slots)
        if (s.position == int2(x, y))
            return &s;
    return nullptr;
}

TEST(LevelFormat, EveryLayerLandsOnTheRightCellWithTheTopRowFirst) {
    // The first text of a layer is the top row, y = 2 here. In cells both '-' and a space leave a
    // hole, G makes a generator and '.' a plain cell. The legend adds the characters R, K, Q and
    // Z, which the layers use next to the built-in ones.
    const auto r = Parse(R"({
        "width": 4, "height": 3, "colorCount": 4, "target": "Jelly", "limitation": "Time", "limit": 60,
        "firstStarScore": 10, "secondStarScore": 20, "thirdStarScore": 30, "stonePortion": 0.25,
        "countOfEachTargetCount": [1, 2, 3, 4, 0, 0],
        "board": {
            "cells":   ["GG-G", "....", ".. ."],
            "gravity": ["v^.>", "7913", "<. ."],
            "chips":   ["1S.H", "-03R", "DK ."],
            "colors":  ["....", "..-4", ".2 ."],
            "blocks":  ["....", "123B", "W. Q"],
            "jelly":   ["....", "9...", "12 ."],
            "jam":     ["A...", "....", ".Z ."],
            "exits":   ["E...", "....", ".. E"]
        },
        "legend": {
            "chips": { "R": { "chip": "SimpleBomb", "color": 2 }, "K": "Ladybird" },
            "blocks": { "Q": { "block": "Block", "level": 5 } },
            "jam": { "Z": "Jam Z" }
        },
        "teleports": [{ "from": [1, 1], "to": [1, 0] }],
        "walls": { "vertical": [[1, 0]], "horizontal": [[3, 1]] }
    })");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    // The two layers are only warned about: their contents are still read, and the table below
    // finds Jam A and the exits in the cells.
    EXPECT_THAT(
        r.warnings,
        ElementsAre("t.json: level 3: board.jam: jam is only laid out on Jam levels, and this level's "
                    "target is Jelly",
                    "t.json: level 3: board.exits: sugar drop exits is only laid out on SugarDrop levels, "
                    "and this level's target is Jelly"));
    ASSERT_TRUE(r.profile);
    const LevelProfile& p = *r.profile;
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.target, FieldTarget::Jelly);
    EXPECT_EQ(p.limitation, Limitation::Time);
    EXPECT_EQ(p.limit, 60);
    EXPECT_FLOAT_EQ(p.stonePortion, 0.25f);
    // The index counts from 0, so 3 is the fourth number of the list.
    EXPECT_EQ(p.GetTargetCount(3), 4);

    // Cells are listed from the bottom row up, each row from the left; (2, 2) and (2, 0) are holes.
    std::vector<int2> order;
    for (const SlotSettings& s : *p.slots)
        order.push_back(s.position);
    EXPECT_EQ(order, (std::vector<int2>{
                         {0, 0}, {1, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {3, 2}}));

    struct Expect {
        int x, y;
        bool generator;
        Side gravity;
        const char* chip;
        int color;
        const char* block;
        int blockLevel;
        int jelly;
        const char* jam;
        bool exit;
    };
    // The colors layer wins over the colour that came with the chip: R brings SimpleBomb with
    // colour 2, but the 4 at (3, 1) replaces it, and the '-' at (2, 1) turns the chip's 3 into -1.
    // A '.' in that layer leaves the chip's colour, such as the 1 at (0, 2). The digits in gravity
    // lie as on a number pad, so 7 is TopLeft and 3 is BottomRight. In chips '-' leaves a cell
    // without a chip, and '.' gives a plain chip with colour 0.
    const Expect cells[] = {
        {0, 2, true, Side::Bottom, "SimpleChip", 1, "", 0, 0, "Jam A", true},
        {1, 2, true, Side::Top, "Stone", 0, "", 0, 0, "", false},
        {3, 2, true, Side::Right, "RainbowHeart", 0, "", 0, 0, "", false},
        {0, 1, false, Side::TopLeft, "", 0, "Block", 1, 9, "", false},
        {1, 1, false, Side::TopRight, "SimpleChip", 0, "Block", 2, 0, "", false},
        {2, 1, false, Side::BottomLeft, "SimpleChip", -1, "Block", 3, 0, "", false},
        {3, 1, false, Side::BottomRight, "SimpleBomb", 4, "Branch", 1, 0, "", false},
        {0, 0, false, Side::Left, "Sugar", 0, "Weed", 1, 1, "", false},
        {1, 0, false, Side::Bottom, "Ladybird", 2, "", 0, 2, "Jam Z", false},
        {3, 0, false, Side::Bottom, "SimpleChip", 0, "Block", 5, 0, "", true},
    };
    for (const Expect& e : cells) {
        // ASSERT, because the lines below read through the pointer.
        const SlotSettings* s = Cell(p, e.x, e.y);
        ASSERT_NE(s, nullptr) << e.x << "," << e.y;
        EXPECT_EQ(s->generator, e.generator) << e.x << "," << e.y;
        EXPECT_EQ(s->gravity, e.gravity) << e.x << "," << e.y;
        EXPECT_EQ(s->chip, e.chip) << e.x << "," << e.y;
        EXPECT_EQ(s->color_id, e.color) << e.x << "," << e.y;
        EXPECT_EQ(s->block_type, e.block) << e.x << "," << e.y;
        EXPECT_EQ(s->block_level, e.blockLevel) << e.x << "," << e.y;
        EXPECT_EQ(s->jelly_level, e.jelly) << e.x << "," << e.y;
        EXPECT_EQ(s->jam, e.jam) << e.x << "," << e.y;
        EXPECT_EQ(s->tags, e.exit ? std::vector<std::string>{"SugarDrop"} : std::vector<std::string>{})
            << e.x << "," << e.y;
    }
    EXPECT_EQ(Cell(p, 1, 1)->teleport, int2(1, 0));
    EXPECT_EQ(Cell(p, 0, 1)->teleport, int2::Null);
    EXPECT_EQ(*p.wall_vertical, std::vector<int2>{int2(1, 0)});
    EXPECT_EQ(*p.wall_horizontal, std::vector<int2>{int2(3, 1)});
}

TEST(LevelFormat, WithoutAChipsLayerEveryCellGetsARandomPlainChip) {
    const auto r = Parse(R"({"width": 2, "height": 1, "board": {"cells": ["G."]}})");
    ASSERT_TRUE(r.profile);
    ASSERT_EQ(r.profile->slots->size(), 2u);
    // The 0 is not a colour but a request to draw one, which Field does when it is built.
    for (const SlotSettings& s : *r.profile->slots) {
        EXPECT_EQ(s.chip, "SimpleChip");
        EXPECT_EQ(s.color_id, 0);
        EXPECT_EQ(s.gravity, Side::Bottom);
    }
    EXPECT_EQ(r.profile->width, 2);
    EXPECT_EQ(r.profile->colorCount, 6) << "fields left out keep the record's defaults";
    EXPECT_EQ(r.profile->limit, 30);
}

// A small valid level, with one field replaced or added per case.
std::string Level(const std::string& extra, const std::string& board = R"("cells": ["...", "...", "..."])") {
    // extra goes into the text as it is, so it must be empty or end with a comma before board
    // follows. board holds the inside of the board object, without its braces.
    return R"({"width": 3, "height": 3, "colorCount": 4, )" + extra + R"("board": {)" + board + "}}";
}

TEST(LevelFormat, RefusesWhatCannotBeReadWithOneLinePerProblem) {
    struct Case {
        std::string text;
        std::vector<std::string> errors;
    };
    const std::string p = "t.json: level 3: ";
    // The position in a message turns the row around: row 2 of 3 is y = 1. A bad size brings no
    // further complaints about the number or length of the rows, as with height 0, but unknown
    // characters are still looked for: with "wide" as the width, the '?' in row 2 of 2 is named at
    // (1, 0). In the line for legend.chips.., the second dot is the key itself. The legend's cells
    // line comes before its chips lines although the text names chips first.
    const Case cases[] = {
        {Level("", R"("cells": ["...", "...", "..."], "chips": ["...", "1x2", "..."])"),
         {p + "board.chips row 2: unknown character 'x' at (1, 1) (expected one of: . 0 1 2 3 4 5 6 - S D B "
              "X C H U L)"}},
        {Level("", R"("cells": ["...", "..", "...."])"),
         {p + "board.cells row 2: expected 3 characters (the width), found 2",
          p + "board.cells row 3: expected 3 characters (the width), found 4"}},
        {Level("", R"("cells": ["...", "..."])"), {p + "board.cells: expected 3 rows (the height), found 2"}},
        {R"({"width": 13, "height": 1, "board": {"cells": ["............."]}})",
         {p + "width: expected a whole number from 1 to 12, found 13"}},
        {R"({"width": 3, "height": 0, "board": {"cells": []}})",
         {p + "height: expected a whole number from 1 to 12, found 0"}},
        {Level(R"("target": "Jely", )"),
         {p + R"(target: unknown name "Jely" (expected one of None, Jelly, Block, Color, SugarDrop, Jam))"}},
        {Level(R"("limitation": "Turns", )"),
         {p + R"(limitation: unknown name "Turns" (expected one of Moves, Time))"}},
        {Level(R"("legend": {"chips": {"R": {"chip": "SimpleBomb", "color": 7}}}, )"),
         {p + "legend.chips.R.color: expected a colour id from -1 to 6, found 7"}},
        {Level(R"("legend": {"chips": {"R": {"chip": "SimpleBomb", "color": -2}}}, )"),
         {p + "legend.chips.R.color: expected a colour id from -1 to 6, found -2"}},
        {R"({"width": "3", "height": 3.5, "board": {"cells": ["..."]}})",
         {p + R"(width: expected a whole number from 1 to 12, found "3")",
          p + "height: expected a whole number from 1 to 12, found 3.5"}},
        {Level(R"("limit": true, "target": 4, )"),
         {p + "limit: expected a whole number 1 or more, found true",
          p + "target: expected a text, found 4"}},
        {Level("", R"("cells": ["...", ".-.", "..."], "chips": ["...", ".S.", "..."])"),
         {p + "board.chips row 2: 'S' at (1, 1) needs a cell, but the cells layer has none there"}},
        {Level("", R"("cells": ["...", "...", "..."], "jelly": "111")"),
         {p + R"(board.jelly: expected a list of rows (texts), found "111")"}},
        {Level("", R"("cells": ["...", "...", "..."], "fog": ["..."])"),
         {p + "board.fog: unknown field (expected one of cells, gravity, chips, colors, blocks, jelly, jam, "
              "exits)"}},
        {Level(R"("level": 4, )"),
         {p + "level: unknown field (a level's number is its place in levels/index.json)"}},
        {Level(R"("countOfEachTargetCount": [1, 2], )"),
         {p +
          "countOfEachTargetCount: expected a list of 6 whole numbers (one per designed colour), found 2"}},
        {Level(R"("teleports": [{"from": [1, 5], "to": [0, 0]}, {"from": [0, 0], "to": [1]}], )"),
         {p + "teleports[0].from: expected a cell of the board, but (1, 5) has none",
          p + "teleports[1].to: expected a cell coordinate [x, y] (whole numbers from -1000 to 1000), found "
              "a list"}},
        {Level(R"("teleports": [{"from": [0, 0], "to": [1, 1]}, {"from": [0, 0], "to": [2, 2]}], )"),
         {p + "teleports[1].from: (0, 0) already has a teleport (to (1, 1))"}},
        {Level(R"("legend": {"chips": {"ab": "Stone", ".": "Stone"}, "cells": {}}, )"),
         {p + R"(legend.cells: unknown layer (a legend may add characters to chips, blocks and jam))",
          p + R"(legend.chips..: '.' always stands for the layer's usual content and cannot be redefined)",
          p + R"(legend.chips.ab: expected a single visible character as the key, found "ab")"}},
        {R"({"width": 3, "height": 3})",
         {p + "board: expected an object with the layers of the board, found nothing"}},
        {"[1, 2]", {p + "(file): expected an object, found a list"}},
        {R"({"width": 2, "height": 1, "board": {"cells": ["--"]}})",
         {p + "board.cells: expected at least one cell, found none"}},
        // Several problems in one file are all reported, in the order of the file's fields.
        {R"({"width": "wide", "height": 2, "target": "Q", "board": {"cells": ["..", ".?"]}})",
         {p + R"(width: expected a whole number from 1 to 12, found "wide")",
          p + R"(target: unknown name "Q" (expected one of None, Jelly, Block, Color, SugarDrop, Jam))",
          p + "board.cells row 2: unknown character '?' at (1, 0) (expected one of: . G - space)"}},
    };
    for (const Case& c : cases) {
        const auto r = Parse(c.text);
        // The whole list is compared, so an extra follow-up message fails too. One error is enough
        // to withhold the profile, even if the rest of the file could be read.
        EXPECT_EQ(r.errors, c.errors) << c.text;
        EXPECT_FALSE(r.profile) << c.text;
    }
}

TEST(LevelFormat, BrokenJsonNamesTheSpot) {
    // The colon is missing on the second line. A space, the eight characters of "height" with its
    // quotes and another space put the 3 at column 11.
    const auto r = Parse("{\"width\": 3,\n \"height\" 3}");
    ASSERT_EQ(r.errors.size(), 1u);
    // Only parts are matched, since the rest of the line is the JSON parser's own wording.
    EXPECT_THAT(r.errors[0], HasSubstr("t.json: level 3: JSON: not valid JSON: "));
    EXPECT_THAT(r.errors[0], HasSubstr("line 2, column 11"));
}

TEST(LevelFormat, AcceptsWhatThePlayCopesWithAndWarnsAboutIt) {
    // The 5 is in the first of three rows, so it is at (0, 2), and the 6 in the last, at (2, 0).
    // Both are valid designed colours, which go up to 6, but lie above the 4 of this level.
    const auto r =
        Parse(Level(R"("teleports": [{"from": [0, 0], "to": [7, 7]}], "walls": {"vertical": [[5, 0]]}, )",
                    R"("cells": ["...", "...", "..."], "chips": ["5..", "...", "..6"])"));
    ASSERT_TRUE(r.profile) << r.errors.front();
    EXPECT_THAT(
        r.warnings,
        ElementsAre("t.json: level 3: board.chips row 1: designed colour 5 at (0, 2) is above colorCount 4; "
                    "new chips never bring it",
                    "t.json: level 3: board.chips row 3: designed colour 6 at (2, 0) is above colorCount 4; "
                    "new chips never bring it",
                    "t.json: level 3: teleports[0].to: (7, 7) has no cell; the teleport is removed when the "
                    "board is built",
                    "t.json: level 3: walls.vertical[0]: (5, 0) has no cell; the wall is ignored when the "
                    "board is built"));
    // The values are kept as written in spite of the warnings; dealing with them is left to the
    // building of the board.
    EXPECT_EQ(Cell(*r.profile, 0, 0)->teleport, int2(7, 7));
    EXPECT_EQ(Cell(*r.profile, 0, 2)->color_id, 5);
    EXPECT_EQ(*r.profile->wall_vertical, std::vector<int2>{int2(5, 0)});
}

TEST(LevelFormat, WarnsAboutTargetsTheBoardCannotMeet) {
    struct Case {
        std::string extra;
        std::string warning;
    };
    // Each text breaks one rule, as exactly one warning is expected. countOfEachTargetCount is
    // indexed from 0, so entry 4 is designed colour 5. The 300 in the last message is the default
    // third star score, since the case sets only the first two.
    const Case cases[] = {
        {R"("target": "Jelly", )", "target: the target is Jelly, but the board has no jelly"},
        {R"("target": "Block", )", "target: the target is Block, but the board has no Block"},
        {R"("target": "Color", )", "countOfEachTargetCount: the target is Color, but no chip is asked for"},
        {R"("target": "Color", "countOfEachTargetCount": [0, 0, 0, 0, 9, 0], )",
         "countOfEachTargetCount[4]: designed colour 5 is above colorCount 4; new chips never bring it"},
        {R"("firstStarScore": 50, "secondStarScore": 40, )",
         "firstStarScore: expected star scores that do not go down, found 50, 40, 300"},
    };
    for (const Case& c : cases) {
        const auto r = Parse(Level(c.extra));
        ASSERT_TRUE(r.profile) << c.extra;
        EXPECT_THAT(r.warnings, ElementsAre("t.json: level 3: " + c.warning)) << c.extra;
    }
    // The opposite case: the board has jelly, but the default target is None.
    const auto jellyOnNone =
        Parse(Level("", R"("cells": ["...", "...", "..."], "jelly": ["1..", "...", "..."])"));
    EXPECT_THAT(
        jellyOnNone.warnings,
        ElementsAre("t.json: level 3: board.jelly: jelly is only laid out on Jelly levels, and this level's "
                    "target is None"));
}

TEST(LevelFiles, ALevelAloneIsNamedByTheNumberInItsFileName) {
    // The 012 in the name gives level 12: the leading zero is dropped and the text after the
    // digits is ignored. level7b gives 7 in the same way. A name without digits gives 0, and the
    // messages then show "level ?".
    const std::string path = ZELK_TEST_DATA_DIR "/levels/012-wide.json";
    const auto r = LevelFile::Load(path);
    EXPECT_THAT(
        r.errors,
        ElementsAre(
            path + ": level 12: width: expected a whole number from 1 to 12, found 13",
            path +
                R"(: level 12: target: unknown name "Jely" (expected one of None, Jelly, Block, Color, SugarDrop, Jam))"));
    EXPECT_EQ(LevelFile::NumberFromFileName("levels/level7b.json"), 7);
    EXPECT_EQ(LevelFile::NumberFromFileName("bonus.json"), 0);
    const auto none = LevelFile::Load(ZELK_TEST_DATA_DIR "/levels/nothing-here.json");
    EXPECT_THAT(none.errors,
                ElementsAre(std::string(ZELK_TEST_DATA_DIR) +
                            "/levels/nothing-here.json: level ?: file: cannot be read (no such file)"));
}

TEST(LevelFiles, TheIndexNumbersLevelsByPlaceAndReportsEveryBadEntry) {
    const std::string dir = ZELK_TEST_DATA_DIR "/levels/";
    // A level's number is its place in the index, not the number in its name: 012-wide.json is
    // level 4 here, although it is level 12 when loaded alone. A bad entry does not stop the
    // reading; the later ones are still checked.
    const auto r = LevelFile::LoadLevelIndex(ZELK_TEST_DATA_DIR);
    EXPECT_THAT(
        r.errors,
        ElementsAre(
            dir + "missing.json: level 2: file: cannot be read (no such file)",
            dir + "index.json: level 3: file name: expected the name of a .json file in levels/ "
                  R"((letters, digits, '.', '_', '-'), found "../index.json")",
            dir + "012-wide.json: level 4: width: expected a whole number from 1 to 12, found 13",
            dir +
                R"(012-wide.json: level 4: target: unknown name "Jely" (expected one of None, Jelly, Block, Color, SugarDrop, Jam))",
            dir + "index.json: level 5: file name: expected the name of a .json file in levels/ "
                  "(letters, digits, '.', '_', '-'), found 7"));
    // Listing good.json twice is allowed with a warning. It is read again for its second place, so
    // its teleport warning appears once for level 1 and once for level 6.
    EXPECT_THAT(
        r.warnings,
        ElementsAre(dir + "good.json: level 1: teleports[0].to: (5, 5) has no cell; the teleport is removed "
                          "when the board is built",
                    dir +
                        R"(index.json: level 6: file name: "good.json" is listed before; it is played twice)",
                    dir + "good.json: level 6: teleports[0].to: (5, 5) has no cell; the teleport is removed "
                          "when the board is built"));
    // The keys are the places in the index, so a broken entry does not move the later ones up: the
    // last good level stays number 6.
    ASSERT_EQ(r.levels.size(), 2u) << "the good levels keep their places; the broken ones leave gaps";
    EXPECT_EQ(r.levels.at(1)->level, 1);
    EXPECT_EQ(r.levels.at(6)->level, 6);

    try {
        // One exception has to hold every error line from above, not only the first. FAIL runs if
        // nothing is thrown; an exception that is not a std::runtime_error leaves the test and
        // fails it.
        GameData::Read(ZELK_TEST_DATA_DIR);
        FAIL() << "broken content must not load";
    } catch (const std::runtime_error& e) {
        for (const std::string& line : r.errors)
            EXPECT_THAT(e.what(), HasSubstr(line));
    }
}

TEST(ShippedLevels, AllLoadCleanlyAndBuildAField) {
    // Load keeps one set of content for the whole process: the second call returns the same
    // object, and asking for another folder throws std::logic_error. Other tests in the same
    // process therefore have to load this folder too, or use Read.
    const GameData& data = GameData::Load(ZELK_DATA_DIR);
    // The streamed front() is evaluated only when the check fails, and then there is a warning to
    // show.
    EXPECT_TRUE(data.warnings.empty()) << data.warnings.front();
    // The lines below look up levels 1 to 4 by number, and at throws for a missing one.
    ASSERT_GE(data.levels.size(), 4u);
    EXPECT_EQ(data.levels.at(1)->target, FieldTarget::None);
    EXPECT_EQ(data.levels.at(1)->limitation, Limitation::Moves);
    EXPECT_EQ(data.levels.at(2)->target, FieldTarget::Jelly);
    EXPECT_EQ(data.levels.at(3)->limitation, Limitation::Time);
    const auto& level4 = *data.levels.at(4)->slots;
    EXPECT_EQ(std::count_if(level4.begin(), level4.end(),
                            [](const SlotSettings& s) { return s.block_type == "Weed"; }),
              8)
        << "level 4 teaches weeds";
    EXPECT_EQ(&GameData::Load(ZELK_DATA_DIR), &data) << "loaded once per process";
    EXPECT_EQ(&GameData::Get(), &data);
    EXPECT_THROW(GameData::Load(ZELK_TEST_DATA_DIR), std::logic_error);

    for (const auto& [number, profile] : data.levels) {
        EXPECT_EQ(profile->level, number);
        Testing::CoreWorld w;
        const Field field(profile->GetClone());
        // Field keeps one slot for a position, so equal sizes also show that no shipped level
        // lists a cell twice.
        EXPECT_EQ(field.slots.size(), profile->slots->size()) << "level " << number;
        EXPECT_EQ(field.width, profile->width);
        bool generator = false;
        // One generator somewhere on the board is enough here; the check does not look at each
        // column.
        for (const auto& [position, slot] : field.slots)
            generator |= slot.generator;
        EXPECT_TRUE(generator) << "level " << number << " refills";
    }
}

} // namespace
