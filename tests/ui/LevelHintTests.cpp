// First-time hints: the level that first brings something tells it once on its pop-up (recorded in the
// stored profile), can be asked again there, and shows it once more as its board starts.
#include "core/Level.h"
#include "engine/GameObject.h"
#include "engine/MemoryStore.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "support/GameWorld.h"
#include "ui/HintTable.h"
#include "ui/UIAssistant.h"

#include <gmock/gmock.h>

using namespace Zelk;
using ::testing::Contains;
using ::testing::ElementsAre;
using Testing::GameWorld;
using ::testing::HasSubstr;

namespace {

// Dereferences the service pointer unchecked, so it can be called only while
// ProfileAssistant::main is set. The last two tests run without a GameWorld and so don't use it.
UserProfile& Profile() {
    return *ProfileAssistant::main->local_profile;
}

struct LevelHintsShown : ::testing::Test {
    GameWorld w;

    // A path that does not exist fails the test here and gives null, which Visible turns into
    // false. A misspelt path therefore still fails a test that expects something hidden.
    Engine::GameObject* Object(const std::string& path) const {
        Engine::Transform* found = UIAssistant::main->transform().Find("Canvas/" + path);
        EXPECT_NE(found, nullptr) << path;
        return found ? &found->gameObject() : nullptr;
    }
    bool Visible(const std::string& path) const {
        Engine::GameObject* o = Object(path);
        return o && o->activeInHierarchy();
    }
    std::string Shown(const std::string& path) const {
        if (!Visible(path))
            return "(hidden)";
        return Object(path)->GetComponent<Engine::Text>()->text;
    }
    // The ASSERT ends only this helper, not the test that called it, so a button that cannot be
    // pressed is reported here and the test's later checks still run.
    void Press(const std::string& name) {
        std::string error;
        ASSERT_TRUE(w.Press(name, error)) << error;
        w.RunFrames(2);
    }
    // Goes back to the level list first: with the pop-up still open from an earlier choice, the
    // wait below would be met at once by the old one. The seconds between let panel clips end,
    // since a page change during a clip is dropped.
    void Choose(int level) {
        UIAssistant::main->ShowPage("LevelList");
        w.RunSeconds(1);
        Level::LoadLevel(level);
        ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->currentPage == "LevelSelectedPopup"; }, 600));
        w.RunSeconds(1);
    }
};

TEST_F(LevelHintsShown, AHintComesUpOnceOnItsLevelsPopUpAndAgainOnlyWhenAsked) {
    Profile().current_level = 5;
    Choose(4);
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Title"), "Weeds");
    EXPECT_TRUE(Visible("LevelSelectedPopup/HintCard/New"));
    EXPECT_FALSE(Visible("LevelSelectedPopup/HintOpen"));
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Next/Label"), "Got it") << "the level's only hint";
    // The hint counts as seen from the moment it is shown, before "Got it" is pressed.
    EXPECT_TRUE(Profile().HasSeenHint("weed"));
    Press("HintCard/Next");
    EXPECT_FALSE(Visible("LevelSelectedPopup/HintCard"));
    EXPECT_TRUE(Visible("LevelSelectedPopup/HintOpen"));

    // Chosen again, the pop-up only offers it; asked, it comes back, no longer new.
    Choose(4);
    EXPECT_FALSE(Visible("LevelSelectedPopup/HintCard"));
    Press("HintOpen");
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Title"), "Weeds");
    EXPECT_FALSE(Visible("LevelSelectedPopup/HintCard/New"));

    // A level without hints shows neither.
    Choose(3);
    EXPECT_FALSE(Visible("LevelSelectedPopup/HintCard"));
    EXPECT_FALSE(Visible("LevelSelectedPopup/HintOpen"));
    // An exact match: asking for the hint a second time added no second "weed", and level 3 added
    // nothing.
    EXPECT_THAT(Profile().hints_seen, ElementsAre("weed"));
}

TEST_F(LevelHintsShown, ALevelWithSeveralHintsGoesThroughThemAndResumesWhereThePlayerLeft) {
    Profile().current_level = 5;
    Choose(5);
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Title"), "Bomb");
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Next/Label"), "Next");
    // Stepping on to the second card marks it as seen too, so closing now leaves only the third of
    // the level's hints unseen.
    Press("HintCard/Next");
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Title"), "Line bombs");
    // Back before the last: the next choice opens on the one not seen yet.
    Press("LevelSelectedPopup/Close");
    Choose(5);
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Title"), "Mixing power-ups");
    EXPECT_EQ(Shown("LevelSelectedPopup/HintCard/Next/Label"), "Got it");
    // The ids stand in the order in which the cards were shown, across both visits to the pop-up.
    EXPECT_THAT(Profile().hints_seen, ElementsAre("bomb", "line_bomb", "mix"));
}

TEST_F(LevelHintsShown, TheLevelShowsItsNewHintOnceAsItsBoardStarts) {
    Profile().current_level = 5;
    Choose(4);
    Press("HintCard/Next");
    Press("LevelSelectedPopup/Play");
    ASSERT_TRUE(w.RunUntilBuilt());
    w.RunFrames(2);
    // The pop-up has already put "weed" among the seen hints, yet the board still shows it, so the
    // board's one showing cannot hang on that list alone.
    EXPECT_EQ(Shown("FieldHint/Card/Title"), "Weeds");
    w.RunSeconds(5);
    EXPECT_FALSE(Visible("FieldHint/Card")) << "it goes by itself";

    // Played again, the level shows it no more.
    Profile().SetItemCount("life", 5);
    UIAssistant::main->ShowPage("LevelList");
    w.RunSeconds(2);
    Choose(4);
    Press("LevelSelectedPopup/Play");
    ASSERT_TRUE(w.RunUntilBuilt());
    w.RunFrames(2);
    EXPECT_FALSE(Visible("FieldHint/Card"));
}

TEST(HintsStored, TheSeenHintsGoWithTheProfileAndAnOlderProfileHasSeenNone) {
    Testing::TestWorld t;
    Engine::MemoryStore store;
    UserProfile p;
    UserProfileUtils::Write(p, store, t.world.clock());
    // The fallback "?" would come back if the key were missing, so the empty text proves that
    // Write stores the key even when no hint was seen.
    EXPECT_EQ(store.GetString("Profile_hints", "?"), "");
    p.MarkHintSeen("weed");
    EXPECT_FALSE(p.MarkHintSeen("weed")) << "once";
    p.MarkHintSeen("jelly");
    UserProfileUtils::Write(p, store, t.world.clock());
    EXPECT_EQ(store.GetString("Profile_hints"), "weed;jelly");
    EXPECT_THAT(UserProfileUtils::Read(store, t.world.clock(), 10).profile.hints_seen,
                ElementsAre("weed", "jelly"));

    Engine::MemoryStore older;
    older.SetString("Profile_inventory", "life:5");
    const UserProfileUtils::Reading read = UserProfileUtils::Read(older, t.world.clock(), 10);
    EXPECT_TRUE(read.profile.hints_seen.empty());
    // A profile without the hints key is an ordinary older one, so nothing is reported for it.
    EXPECT_TRUE(read.problems.empty());

    // A damaged text loses only its bad pieces.
    older.SetString("Profile_hints", "weed;;a:b;weed;jam");
    const UserProfileUtils::Reading damaged = UserProfileUtils::Read(older, t.world.clock(), 10);
    EXPECT_THAT(damaged.profile.hints_seen, ElementsAre("weed", "jam"));
    EXPECT_EQ(damaged.problems.size(), 3u);
    EXPECT_EQ(damaged.profile.GetItemCount("life"), 5);
}

TEST(HintTableFile, EveryProblemIsNamedWithItsEntryAndField) {
    const HintTableResult good = HintTable::Parse(
        R"({"hints": [{"id": "weed", "level": 4, "elements": ["Weed"], "picture": "Weed"}]})", "hints.json");
    ASSERT_TRUE(good.value) << ::testing::PrintToString(good.errors);
    EXPECT_EQ(good.value->ForLevel(4).size(), 1u);
    EXPECT_TRUE(good.value->ForLevel(5).empty());

    // The problem is a part of the expected message, not the whole. Places in it count from zero,
    // so hints[1] is the second entry, and a repeated id is reported on the later of the two.
    struct Case {
        const char* text;
        const char* problem;
    };
    for (
        const Case& c : {
            Case{"[]", "hints.json: hints file: expected an object"},
            Case{R"({})", "hints: missing"},
            Case{R"({"hints": [{"id": "Weed!", "level": 4, "picture": "Weed"}]})",
                 "hints[0].id: expected 1 to 32"},
            Case{R"({"hints": [{"id": "a", "level": 0, "picture": "Weed"}]})", "hints[0].level"},
            Case{R"({"hints": [{"id": "a", "level": 1}]})", "hints[0].picture: missing"},
            Case{
                R"({"hints": [{"id": "a", "level": 1, "picture": "W"}, {"id": "a", "level": 2, "picture": "W"}]})",
                "hints[1].id: \"a\" names an earlier hint too"},
            Case{R"({"hints": [{"id": "a", "level": 1, "picture": "W", "elements": [3]}]})",
                 "hints[0].elements[0]"},
            Case{R"({"hints": [{"id": "a", "level": 1, "picture": "W", "colour": 3}]})", "colour"},
        }) {
        const HintTableResult r = HintTable::Parse(c.text, "hints.json");
        // One bad entry costs the whole table: the value stays empty even where the first hint was
        // good, as in the case of the repeated id.
        EXPECT_FALSE(r.value) << c.text;
        EXPECT_THAT(r.errors, Contains(HasSubstr(c.problem))) << c.text;
    }
}

} // namespace
