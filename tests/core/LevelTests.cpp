// The level record, the registry and choosing a level from the map.
#include "CoreWorld.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "progression/ProfileAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <gtest/gtest.h>

using namespace Zelk;
using Zelk::Testing::CoreWorld;

namespace {

// The copy is shallow: equal pointers mean both records use one slot list and one list for each
// kind of wall. A caller that edits a clone's lists therefore edits the source too.
TEST(LevelProfileRecord, CloneSharesTheListsAndIsMarkedAsNotAuthored) {
    LevelProfile p;
    p.levelID = 17;
    p.width = 5;
    p.slots->emplace_back(1, 2);
    p.SetTargetCount(3, 12);

    LevelProfile clone = p.GetClone();
    // GetClone sets levelID to -1 on the copy alone, so the source keeps its 17.
    EXPECT_EQ(clone.levelID, -1);
    EXPECT_EQ(p.levelID, 17);
    EXPECT_EQ(clone.width, 5);
    EXPECT_EQ(clone.slots, p.slots);
    EXPECT_EQ(clone.wall_vertical, p.wall_vertical);
    EXPECT_EQ(clone.wall_horizontal, p.wall_horizontal);
    p.slots->emplace_back(3, 4);
    p.wall_vertical->push_back({1, 1});
    p.SetTargetCount(0, 9);
    // One slot was added before the clone and one after it, so the shared list holds two.
    EXPECT_EQ(clone.slots->size(), 2u) << "a change of the source's list shows in the clone";
    EXPECT_EQ(clone.wall_vertical->size(), 1u);
    // Target counts are shared as well, although they are reached through methods: the 9 was set
    // on the source after cloning.
    EXPECT_EQ(clone.GetTargetCount(0), 9);
    EXPECT_EQ(clone.GetTargetCount(3), 12);
    clone.width = 7;
    EXPECT_EQ(p.width, 5) << "scalars are copied";
}

TEST(LevelProfileRecord, DefaultsAndTargetCountIndexChecks) {
    const LevelProfile p;
    EXPECT_EQ(LevelProfile::maxSize, 12);
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 9);
    EXPECT_EQ(p.colorCount, 6);
    EXPECT_EQ(p.targetColorCount, 30);
    EXPECT_EQ(p.firstStarScore, 100);
    EXPECT_EQ(p.secondStarScore, 200);
    EXPECT_EQ(p.thirdStarScore, 300);
    EXPECT_EQ(p.limit, 30);
    EXPECT_FLOAT_EQ(p.ai_difficult, 0.7f);
    EXPECT_EQ(p.target, FieldTarget::None);
    EXPECT_EQ(p.limitation, Limitation::Moves);
    EXPECT_TRUE(p.slots->empty());

    LevelProfile q;
    // Valid indexes run from 0 to 5, so -1 and 6 sit just outside each end. Reading and writing
    // both throw.
    for (int bad : {-1, 6, 100}) {
        EXPECT_THROW(q.SetTargetCount(bad, 1), std::out_of_range) << bad;
        EXPECT_THROW((void)q.GetTargetCount(bad), std::out_of_range) << bad;
    }
    q.SetTargetCount(5, 4);
    EXPECT_EQ(q.GetTargetCount(5), 4);

    const SlotSettings s(int2(4, 5));
    EXPECT_EQ(s.gravity, Side::Bottom);
    EXPECT_EQ(s.teleport, int2::Null);
    EXPECT_EQ(s.color_id, 0);
    EXPECT_EQ(SlotSettings(4, 5).position, s.position);
}

TEST(TargetAndLimitationNames, RoundTripAndRejectOtherSpellings) {
    // Going through the name and back fails if a value lacks a name, because an empty parse result
    // equals no enumerator.
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(FieldTargets::Parse(FieldTargets::ToString(static_cast<FieldTarget>(v))),
                  static_cast<FieldTarget>(v));
    EXPECT_EQ(Limitations::Parse("Time"), Limitation::Time);
    EXPECT_EQ(static_cast<int>(*FieldTargets::Parse("SugarDrop")), 4);
    EXPECT_FALSE(FieldTargets::Parse("jelly"));
    EXPECT_FALSE(Limitations::Parse(""));
}

// Register takes a position counted from 0 and files the level under position + 1, so a at
// position 0 becomes level 1 and its authored 40 is overwritten.
TEST(LevelRegistry, NumbersFollowThePositionAndTheFirstRegistrationWins) {
    Level::Table table;
    LevelProfile a, b, c;
    a.level = 40; // authored numbers give way to the order
    a.width = 3;
    b.width = 4;
    c.width = 5;
    EXPECT_TRUE(Level::Register(table, 0, a));
    EXPECT_TRUE(Level::Register(table, 1, b));
    // Position 0 is taken, so c is refused and the entry stays as it was: width 3 below, not 5.
    EXPECT_FALSE(Level::Register(table, 0, c));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(1)->level, 1);
    EXPECT_EQ(table.at(1)->width, 3);
    EXPECT_EQ(table.at(2)->level, 2);
    EXPECT_EQ(table.at(2)->width, 4);
}

// A world with the page and profile services and the shipped levels.
struct LoadLevelTest : ::testing::Test {
    CoreWorld w;
    UIAssistant* ui = nullptr;
    ProfileAssistant* profiles = nullptr;

    void SetUp() override {
        GameData::Load(ZELK_DATA_DIR);
        ui = w.Add<UIAssistant>("UI");
        // Pages without panels: only which one is shown counts here.
        ui->pages = {Page{.name = "LevelSelectedPopup"}, Page{.name = "NotEnoughLifes"}};
        profiles = w.Add<ProfileAssistant>("Profile");
        // LoadLevel reads the lives from this profile, so the tests need one in place before they
        // set a count.
        profiles->local_profile = std::make_unique<UserProfile>();
    }
    void SetLives(int n) { profiles->local_profile->SetItemCount("life", n); }
};

TEST_F(LoadLevelTest, SelectsTheLevelAndOffersIt) {
    SetLives(3);
    Level::LoadLevel(2);
    ASSERT_TRUE(LevelProfile::main);
    // Comparing pointers shows that main is the registry's own record and not a copy of it.
    EXPECT_EQ(LevelProfile::main, Level::all().at(2));
    EXPECT_EQ(LevelProfile::main->level, 2);
    EXPECT_EQ(ui->shownPages, std::vector<std::string>{"LevelSelectedPopup"});
}

TEST_F(LoadLevelTest, WithoutLivesTheLevelIsStillSelected) {
    for (int lives : {0, -2}) {
        SetLives(lives);
        // Without clearing, the page left by the first pass would satisfy the check in the second.
        ui->currentPage.clear();
        Level::LoadLevel(3);
        ASSERT_TRUE(LevelProfile::main);
        EXPECT_EQ(LevelProfile::main->level, 3);
        EXPECT_EQ(ui->currentPage, "NotEnoughLifes") << lives;
    }
}

TEST_F(LoadLevelTest, NoProfileLoadedCountsAsNoLives) {
    // The service is still there but holds no profile, which has to lead to the same page as zero
    // lives.
    profiles->local_profile.reset();
    Level::LoadLevel(1);
    EXPECT_EQ(ui->currentPage, "NotEnoughLifes");
}

TEST_F(LoadLevelTest, IgnoredDuringAPanelAnimationAndForUnknownNumbers) {
    SetLives(5);
    Level::LoadLevel(1);
    const auto level1 = LevelProfile::main;
    // The first LoadLevel showed a page. Clearing the record lets the final check prove that the
    // ignored calls showed none.
    ui->shownPages.clear();
    ui->currentPage.clear();

    CPanel::uiAnimation = 1;
    Level::LoadLevel(2);
    EXPECT_EQ(LevelProfile::main, level1);
    // This has to be back at 0 before the next calls, or they would be ignored because of the
    // animation and not because of their numbers.
    CPanel::uiAnimation = 0;

    // Levels are numbered from 1, so size + 1 is the first number past the end.
    const int afterTheLast = static_cast<int>(Level::all().size()) + 1;
    for (int unknown : {0, -1, afterTheLast, 999})
        Level::LoadLevel(unknown);
    EXPECT_EQ(LevelProfile::main, level1);
    EXPECT_TRUE(ui->shownPages.empty());
}

TEST(CoreRegistrationResets, ANewWorldStartsWithoutASelectedLevel) {
    {
        // The first world is gone before the second is built. The check holds whether the
        // selection is dropped on teardown or on construction.
        CoreWorld w;
        LevelProfile::main = std::make_shared<const LevelProfile>();
    }
    CoreWorld w;
    EXPECT_FALSE(LevelProfile::main);
}

} // namespace
