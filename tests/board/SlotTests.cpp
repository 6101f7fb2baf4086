// Cells: the chip they hold, the chain that feeds them, and the fixture's finger over them.
#include "board/Chip.h"
#include "board/Slot.h"
#include "core/ChipInfo.h"
#include "core/GameData.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Zelk;
using Engine::Vector3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Zelk::Testing::GameWorld;

namespace {

// Checks how a cell and its chip keep pointing at each other, how a cell learns of a chip further
// up, how the fixture's clicks find a cell, and how the list of chip kinds is read. SetChip is
// tried on a board in play, GetChipShadow on one just built, before falling changes the answer.
// The catalogue tests read the real list in order and then feed ParseList broken entries,
// expecting the good one and messages that name the faults.
const Testing::GameWorldOptions quiet{.sessionRoutines = false};

TEST(SlotChip, HandingAChipOnKeepsBothSidesInStepAndTheWorldPositionWhereItIs) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"..", ".."})));
    Slot* upper = GameWorld::SlotAt({1, 1});
    Slot* lower = GameWorld::SlotAt({1, 0});
    Chip* moving = upper->chip();
    const Engine::Ref<Chip> replaced = lower->chip();
    const Vector3 at = moving->transform().position();

    lower->SetChip(moving);
    EXPECT_EQ(upper->chip(), nullptr);
    EXPECT_EQ(lower->chip(), moving);
    EXPECT_EQ(moving->slot, lower);
    EXPECT_EQ(moving->transform().parent(), &lower->transform());
    EXPECT_EQ(moving->transform().position(), at);
    // The chip still stands at (1, 1), one row of 0.7 above its new parent at (1, 0), so the
    // unchanged world position becomes a local offset of 0.7.
    EXPECT_EQ(moving->transform().localPosition, Vector3(0, 0.7f, 0)) << "its offset from the new cell";
    ASSERT_TRUE(replaced) << "the chip it replaced is not destroyed";
    EXPECT_EQ(replaced->slot, nullptr);

    lower->SetChip(nullptr);
    EXPECT_EQ(lower->chip(), nullptr);
    EXPECT_EQ(moving->slot, nullptr);
}

TEST(SlotChip, TheFeedingChainSeesAChipOnItsWay) {
    GameWorld w{quiet};
    w.StartLevel(GameWorld::Level({".", ".", ".", "."}, {{"board", {{"chips", {"-", "1", "-", "-"}}}}}));
    ASSERT_TRUE(w.RunUntilBuilt());
    // Read before the first frame of play: the chip two cells up has not started to fall.
    EXPECT_TRUE(GameWorld::SlotAt({0, 0})->GetChipShadow());
    // The chip is in (0, 2) itself and the answer is still false: a cell's own chip does not
    // count, only one further up the chain. For (0, 0) the search passes the empty (0, 1) and
    // finds it.
    EXPECT_FALSE(GameWorld::SlotAt({0, 2})->GetChipShadow()) << "nothing above";
}

TEST(SlotChip, AnEmptyColumnEndingInABlockerCastsNoChipShadow) {
    GameWorld w{quiet};
    // The blocks are listed top first too, so the blocker sits at (0, 2): a search from (0, 0)
    // passes (0, 1), meets it and has to end with no.
    w.StartLevel(GameWorld::Level({".", ".", "."},
                                  {{"board", {{"chips", {"-", "-", "-"}}, {"blocks", {"1", ".", "."}}}}}));
    ASSERT_TRUE(w.RunUntilBuilt());
    EXPECT_FALSE(GameWorld::SlotAt({0, 0})->GetChipShadow());
}

TEST(Fixture, AFingerOnACellPressesWhereTheCameraShowsIt) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...", "..."})));
    w.RunSeconds(1); // the camera has slid in
    const Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Opposite corners of the 3 by 2 board, so a mirrored or shifted axis would miss the expected
    // cell.
    for (const int2 cell : {int2{0, 0}, int2{2, 1}}) {
        w.world.input().Push(Engine::InputEvent::MouseMove(w.ScreenPointOf(cell)));
        w.world.input().Push(Engine::InputEvent::MouseDown(w.ScreenPointOf(cell)));
        w.RunFrames(1);
        EXPECT_TRUE(w.world.input().GetMouseButtonDown(0));
        // Back from screen to world through the same camera: the collider at that point has to
        // belong to the cell the screen point was made from.
        const Vector3 point = camera->ScreenToWorldPoint(w.world.input().mousePosition());
        const Engine::BoxCollider2D* hit = Engine::Physics2D::OverlapPoint(point.xy());
        ASSERT_NE(hit, nullptr) << cell.ToString();
        EXPECT_EQ(hit->gameObject().GetComponent<Slot>(), GameWorld::SlotAt(cell)) << cell.ToString();
        w.world.input().Push(Engine::InputEvent::MouseUp(w.ScreenPointOf(cell)));
        w.RunFrames(1);
    }
    w.Drag({1, 0}, Side::Top);
    w.Tap({1, 1});
    EXPECT_FALSE(w.world.input().GetMouseButton(0)) << "the finger is lifted";
}

TEST(ChipCatalogue, EveryChipTypeIsListedAndThePlainOnesMakeChips) {
    const GameData& data = GameData::Load(ZELK_DATA_DIR);
    std::vector<std::string> names;
    for (const ChipInfo& info : data.chipInfos)
        names.push_back(info.name);
    // ElementsAre compares order as well as content, so adding, removing or moving a kind in the
    // data has to be repeated here.
    EXPECT_THAT(names, ElementsAre("SimpleChip", "Stone", "Sugar", "SimpleBomb", "CrossBomb", "LineBombH",
                                   "LineBombV", "ColorBomb", "RainbowHeart", "UltraColorBomb", "Ladybird"));
    GameWorld w{quiet};
    EXPECT_EQ(SessionAssistant::main->chipInfos.size(), names.size()) << "the session carries the catalogue";
}

TEST(ChipCatalogue, ABrokenCatalogueNamesTheFileTheEntryAndTheField) {
    std::vector<std::string> errors;
    const auto read = ChipInfo::ParseList(
        R"([{"name": "Stone", "contentName": "Stone", "color": false},
            {"name": "Stone", "contentName": "Pebble"},
            {"contentName": "X", "colour": true},
            {"name": "Sugar", "contentName": 3},
            "Ladybird",
            {"name": "", "contentName": "RainbowHeart", "color": false},
            {"name": "Jam", "contentName": ""}])",
        "chipInfos.json", errors);
    // Entries count from 1 and only the first survives. Seven messages come from six bad entries,
    // because entry 3 has both an unknown field and no name; one fault does not end the checking.
    // Leaving out color, as entries 2, 4 and 7 do, brings no message.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].color);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("chipInfos.json: entry 2: name: \"Stone\" is listed before"),
                                    HasSubstr("chipInfos.json: entry 3: colour: unknown field"),
                                    HasSubstr("chipInfos.json: entry 3: name: a chip kind needs"),
                                    HasSubstr("chipInfos.json: entry 4: contentName: "),
                                    HasSubstr("chipInfos.json: entry 5: entry: "),
                                    HasSubstr("chipInfos.json: entry 6: name: a chip kind needs"),
                                    HasSubstr("chipInfos.json: entry 7: contentName: a chip kind needs")));
    errors.clear();
    ChipInfo::ParseList("{", "chipInfos.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("chipInfos.json: JSON: "));
}

} // namespace
