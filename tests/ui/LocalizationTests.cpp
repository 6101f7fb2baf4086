// Phrase files, the language choice, and labels that show phrases and live values.
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/Content.h"
#include "engine/DateTime.h"
#include "engine/Dropdown.h"
#include "engine/EngineComponents.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/PhraseCheck.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "support/GameWorld.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "ui/DinaLabel.h"
#include "ui/LanguagesDropdownMenu.h"
#include "ui/LocalizationAssistant.h"
#include "ui/PhraseDocument.h"
#include "ui/UiComponents.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Zelk;
using Engine::SystemLanguage;

namespace {

// Says yes to any sprite, clip or prefab name, so Check reports only what is wrong with the
// component's own fields and no test needs real content.
struct NoNames : Engine::ContentNames {
    bool HasSprite(std::string_view) const override { return true; }
    bool HasClip(std::string_view) const override { return true; }
    bool HasPrefab(std::string_view) const override { return true; }
};

std::string Text(const Engine::ContentProblems& problems) {
    std::string out;
    for (const std::string& line : problems.lines())
        out += line + "\n";
    return out;
}

// A template of one object with one component, checked as content is.
std::unique_ptr<Engine::Prefab> Prefab(const std::string& component, Engine::ContentProblems& problems) {
    // Component types have to be registered before a template naming them is parsed. This runs on
    // each call, many times in one test program, so registering again must stay harmless.
    Engine::RegisterEngineComponents();
    RegisterUiComponents();
    const nlohmann::json entry = {{"name", "Test"}, {"components", {nlohmann::json::parse(component)}}};
    auto prefab = Engine::Prefab::Parse(entry, "test.json", "test.json: prefab Test", problems);
    prefab->Check(NoNames{}, problems);
    return prefab;
}

// Needs a current world, so a TestWorld must exist before the call. The template is destroyed on
// return while the object lives on in the world, so the object must not depend on it.
Engine::GameObject* Instantiate(const std::string& component) {
    Engine::ContentProblems problems;
    auto prefab = Prefab(component, problems);
    EXPECT_TRUE(problems.empty()) << Text(problems);
    return prefab->Instantiate(Engine::World::Current());
}

TEST(PhraseDocument, ReadsKeyAndTextByAttributeOrderAndSkipsOtherElements) {
    const PhraseDocument d = PhraseDocument::Parse(R"(<?xml version="1.0"?>
<anything>
  <phrase a="greeting" b="Hello &amp; welcome"/>
  <note k="ignored" v="not a phrase"/>
  <group><phrase k="nested" v="only direct children count"/></group>
  <phrase text="Level {n}" key="level" extra="x"/>
  <phrase k="greeting" v="Hi"/>
</anything>)",
                                                   "English.xml");
    EXPECT_TRUE(d.problems.empty());
    // The first attribute is the key and the second the text, whatever they are called:
    // text="Level {n}" key="level" gives the key "Level {n}" with the text "level". A third
    // attribute is ignored, and of two phrases with one key the later wins.
    EXPECT_EQ(d.phrases, (Phrases{{"greeting", "Hi"}, {"Level {n}", "level"}}));
}

TEST(PhraseDocument, BrokenFilesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* problem; // the start of the only problem, empty for none
        std::size_t phrases;
    };
    const Case cases[] = {
        {"", "", 0},
        {"  \n\t ", "", 0},
        {"<phrases>\n  <phrase k=\"a\" v=\"A\"/>\n  <phrase k=\"b\" v=\"B\">\n</phrases>\n",
         "English.xml:4: not a well-formed", 0},
        {"<phrases><phrase k=\"a\" v=\"A\"/>", "English.xml:1: not a well-formed", 0},
        {"just words", "English.xml:1: not a well-formed", 0},
        {"<?xml version=\"1.0\"?>\n", "English.xml:2: not a well-formed", 0},
        {"<phrases>\n<phrase k=\"a\" v=\"A\"/>\n<phrase k=\"only-key\"/>\n<phrase/>\n</phrases>",
         "English.xml:3: phrase 'only-key': expected two attributes", 1},
        {"<p>\xff\xfe</p>", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PhraseDocument d = PhraseDocument::Parse(c.text, "English.xml");
        EXPECT_EQ(d.phrases.size(), c.phrases);
        if (*c.problem == '\0') {
            EXPECT_TRUE(d.problems.empty());
        } else {
            ASSERT_FALSE(d.problems.empty());
            // rfind with position 0 can match only at the very start, so this asks whether the
            // problem begins with the expected text.
            EXPECT_EQ(d.problems.front().rfind(c.problem, 0), 0u) << d.problems.front();
        }
    }
}

TEST(PhraseDocument, EveryShippedPhraseFileReadsWithoutProblems) {
    const std::filesystem::path folder = std::filesystem::path(ZELK_DATA_DIR) / "languages";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const PhraseDocument d = PhraseDocument::Parse(text, entry.path().string());
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(d.problems.empty()) << d.problems.front();
        EXPECT_FALSE(d.phrases.empty()) << entry.path();
        ++files;
    }
    // Without this, an empty folder would pass, as the loop would have nothing to check.
    EXPECT_GE(files, 1);
}

// The language the service settles on at creation, and what it stores.
TEST(LanguageChoice, FromTheStoredSettingOrTheDeviceWithFallbacks) {
    // What the service is given, and the language it must settle on. A stored choice comes first,
    // then the device's language if that is allowed, then the fallbacks.
    struct Case {
        const char* stored; // null: never chosen before
        SystemLanguage system;
        std::vector<SystemLanguage> offered;
        bool useSystem;
        SystemLanguage expected;
    };
    using L = SystemLanguage;
    // A choice counts only if it is offered. For a Thai device English is taken when offered,
    // wherever it stands in the list, and otherwise the first language offered, here German.
    // "Klingon" names no language and falls through the same way. With nothing offered even a
    // stored "German" gives English.
    const Case cases[] = {
        {nullptr, L::German, {L::English, L::German}, true, L::German},
        {nullptr, L::German, {L::English, L::German}, false, L::English},
        {nullptr, L::Thai, {L::German, L::English}, true, L::English},
        {nullptr, L::Thai, {L::German, L::French}, true, L::German},
        {"French", L::German, {L::English, L::French}, true, L::French},
        {"Klingon", L::German, {L::French, L::English}, true, L::English},
        {"German", L::German, {}, true, L::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        Testing::TestWorld w;
        // Device language and stored setting must be in place before the component is created,
        // because the service chooses as it comes to life.
        w.world.SetSystemLanguage(c.system);
        if (c.stored)
            w.world.store().SetString("Language", c.stored);
        nlohmann::json languages = nlohmann::json::array();
        for (const SystemLanguage l : c.offered)
            languages.push_back(Engine::SystemLanguages::ToString(l));
        auto* service =
            Instantiate(R"({"type": "LocalizationAssistant", "fields": {"languages": )" + languages.dump() +
                        R"(, "use_system_language_by_default": )" + (c.useSystem ? "true" : "false") + "}}")
                ->GetComponent<LocalizationAssistant>();
        EXPECT_EQ(LocalizationAssistant::main, service);
        EXPECT_EQ(service->current_language, c.expected);
        // The result is written back, so a stored name that could not be used, such as "Klingon",
        // is replaced by the language chosen instead.
        EXPECT_EQ(w.world.store().GetString("Language"), Engine::SystemLanguages::ToString(c.expected));
    }
}

TEST(LanguageChoice, TheServiceRefusesLanguagesItDoesNotKnow) {
    Engine::ContentProblems problems;
    // The template itself is thrown away; only the problems its check collected matter. The first
    // is named with its place in the list, counted from zero, and a language given as a number is
    // refused as well.
    Prefab(
        R"({"type": "LocalizationAssistant", "fields": {"languages": ["English", "Englsh"], "default_language": 3}})",
        problems);
    const std::string text = Text(problems);
    EXPECT_NE(text.find("field languages[1]: expected a language by its English name"), std::string::npos)
        << text;
    EXPECT_NE(text.find("field default_language: expected a language"), std::string::npos) << text;
}

TEST(LanguageChoice, ALocaleNamesItsLanguage) {
    using L = SystemLanguage;
    // The encoding after the dot plays no part. The region decides between the two kinds of
    // Chinese, "nb" counts as Norwegian, and both "C" and an empty locale give Unknown.
    const std::pair<const char*, L> cases[] = {
        {"de_DE.UTF-8", L::German},
        {"en", L::English},
        {"pt_BR", L::Portuguese},
        {"zh_TW.UTF-8", L::ChineseTraditional},
        {"zh_CN", L::ChineseSimplified},
        {"C", L::Unknown},
        {"", L::Unknown},
        {"nb_NO", L::Norwegian},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(Engine::SystemLanguages::FromLocale(locale), language) << locale;
    // Pins the number behind the name, so that reordering the enum is noticed.
    EXPECT_EQ(static_cast<int>(L::English), 10);
}

struct LabelTest : ::testing::Test {
    Testing::GameWorld w;

    DinaLabel* MakeLabel(std::string textOrKey, bool localized, std::vector<DinaLabel::Mask> masks = {}) {
        Engine::GameObject* o = w.world.CreateObject("Label");
        // The object stays off while the label gets its fields, so that switching it on draws it
        // once with all of them set.
        o->SetActive(false);
        o->AddComponent<Engine::Text>();
        auto* label = o->AddComponent<DinaLabel>();
        label->localized = localized;
        (localized ? label->key : label->text) = std::move(textOrKey);
        label->masks = std::move(masks);
        o->SetActive(true);
        return label;
    }
    static std::string Shown(const DinaLabel* label) { return label->label->text; }
};

TEST_F(LabelTest, AMissingPhraseShowsItsKeyAndIsAddedByTheIndexer) {
    ASSERT_NE(LocalizationAssistant::main, nullptr);
    LocalizationAssistant& phrases = *LocalizationAssistant::main;
    // Checked before the label is made, because drawing it is what adds the phrase, with the key
    // as its own text.
    EXPECT_FALSE(phrases.phrases.contains("no_such_phrase"));
    const DinaLabel* label = MakeLabel("no_such_phrase", true);
    EXPECT_EQ(Shown(label), "no_such_phrase");
    EXPECT_EQ(phrases.phrases.at("no_such_phrase"), "no_such_phrase");
    EXPECT_EQ(phrases["full"], "Full"); // a shipped one reads as written
    // The indexer gives a reference that can be written to, and the label made next reads the new
    // text.
    phrases["no_such_phrase"] = "Now there is one";
    EXPECT_EQ(MakeLabel("no_such_phrase", true)->label->text, "Now there is one");
}

TEST_F(LabelTest, PlaceholdersAreFilledFromTheirWords) {
    LevelProfile level = Testing::GameWorld::Level({"..."});
    level.level = 12;
    // The current level is a shared copy that cannot be changed, so editing the local level later
    // has no effect until a new copy is put in its place, as is done further down.
    LevelProfile::main = std::make_shared<const LevelProfile>(level);
    SessionAssistant::main->countOfEachTargetCount = {3, -1, 0, 0, 0, 2};

    EXPECT_EQ(Shown(MakeLabel("field_level", true, {{"n", "CurrentLevel"}})), "Level 12");
    // Each occurrence of a placeholder is filled, not just the first, and {m}, for which the label
    // has no mask, stays as it is.
    EXPECT_EQ(Shown(MakeLabel("{n} and {n} again, {m}", false, {{"n", "CurrentLevel"}})),
              "12 and 12 again, {m}");
    // The counts are joined with commas, and the -1 set above reads as 0.
    EXPECT_EQ(Shown(MakeLabel("{c}", false, {{"c", "ColorCollections"}})), "3,0,0,0,0,2");
    // A word the table does not have leaves its placeholder for the author to see.
    EXPECT_EQ(Shown(MakeLabel("{x}", false, {{"x", "NoSuchWord"}})), "{x}");
    EXPECT_EQ(Shown(MakeLabel("{t}", false, {{"t", "TargetModeName"}})), "Score");
    // A level read from a file whose name carries no number is not "Level 0".
    level.level = 0;
    LevelProfile::main = std::make_shared<const LevelProfile>(level);
    EXPECT_EQ(Shown(MakeLabel("field_level", true, {{"n", "CurrentLevel"}})), "Level ?");
}

TEST_F(LabelTest, TheLifeTimerCountsDownToTheProfilesNextLife) {
    UserProfile& profile = *ProfileAssistant::main->local_profile;
    profile.SetItemCount("life", 2);
    // One hour, five minutes and thirty seconds. The timer has no place for hours and leaves them
    // out, which gives 05:30. No frame runs before the label is read, so the value is exact.
    profile.next_life_time =
        Engine::DateTime::Now() + Engine::TimeSpan{(3600LL + 5 * 60 + 30) * Engine::TimeSpan::TicksPerSecond};
    const DinaLabel* label = MakeLabel("{t}", false, {{"t", "NextLifeTimer"}});
    EXPECT_EQ(Shown(label), "05:30");
    // The next life's time is still set, so it is the count reaching the limit that turns the
    // timer into "Full".
    profile.SetItemCount("life", ProjectParameters::main->lifes_limit);
    EXPECT_EQ(Shown(MakeLabel("{t}", false, {{"t", "NextLifeTimer"}})), "Full");
}

TEST(LabelWords, TimersReadAsMinutesAndSeconds) {
    // Fractions are cut off, not rounded, so 59.9 seconds read 00:59. Minutes run on past the
    // hour: 7500 seconds are 125:00.
    const std::pair<float, const char*> current[] = {{59.9f, "00:59"}, {600, "10:00"}, {65, "01:05"},
                                                     {7500, "125:00"}, {0, "00:00"},   {0.5f, "00:00"}};
    for (const auto& [seconds, shown] : current)
        EXPECT_EQ(DinaLabel::CurrentTimeFormat(seconds), shown) << seconds;

    // Takes the lives owned, the limit and the seconds left. Unlike the format above it drops
    // whole hours, so 3930 seconds read 05:30, and a time already past reads 00:00 instead of a
    // negative one.
    EXPECT_EQ(DinaLabel::NextLifeTimerFormat(2, 5, 3600 + 5 * 60 + 30), "05:30");
    EXPECT_EQ(DinaLabel::NextLifeTimerFormat(2, 5, 59.5), "00:59");
    EXPECT_EQ(DinaLabel::NextLifeTimerFormat(2, 5, 0), "00:00");
    EXPECT_EQ(DinaLabel::NextLifeTimerFormat(2, 5, -12), "00:00");
    EXPECT_EQ(DinaLabel::NextLifeTimerFormat(5, 5, 100), "full"); // no phrase service: the key itself
}

TEST_F(LabelTest, LiveLabelsRedrawPeriodicallyAndOnEveryRefresh) {
    SessionAssistant::main->movesCount = 20;
    DinaLabel* still = MakeLabel("{m}", false, {{"m", "CurrentMoves"}});
    DinaLabel* live = MakeLabel("{m}", false, {{"m", "CurrentMoves"}});
    // The two labels differ only in this flag. A quarter of a second is enough for the periodic
    // redraw to reach the live one, while the other keeps its old text until RefreshAll redraws it
    // too.
    live->update = true;
    SessionAssistant::main->movesCount = 19;
    w.RunSeconds(0.25);
    EXPECT_EQ(Shown(live), "19");
    EXPECT_EQ(Shown(still), "20");
    ItemCounter::RefreshAll();
    EXPECT_EQ(Shown(still), "19");
}

TEST(LanguagesMenu, PickingALanguageByItsOwnNameRedrawsTheLabelsInIt) {
    Testing::TempFolder data;
    std::filesystem::create_directories(data.path() / "languages");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the phrase book is read.
    std::ofstream(data.path() / "languages" / "English.xml") << R"(<p><phrase k="hello" v="Hello"/></p>)";
    // Each language is listed by its own name; English by its English name, as its file gives none.
    std::ofstream(data.path() / "languages" / "German.xml")
        << R"(<p><phrase k="hello" v="Hallo"/><phrase k="language_name" v="Deutsch"/></p>)";
    // A broken file costs its language the phrases, nothing more.
    std::ofstream(data.path() / "languages" / "French.xml") << R"(<p><phrase k="hello" v="Bonjour"></p>)";
    // Declared before the world, which is given a pointer to it, so that the content is destroyed
    // after the world and not before.
    Engine::Content content{Engine::Resources(data.path())};
    std::vector<std::string> errors;
    content.SetTable(std::make_shared<const PhraseBook>(
        ReadPhraseBook(Engine::Resources(data.path()), data.path(), errors)));
    ASSERT_EQ(errors.size(), 1u) << "the broken French file, which the game would refuse to start on";
    Testing::TestWorld w;
    w.world.SetContent(&content);
    // Load is static and works from the world's content alone, before a service exists. For
    // French, the broken file gives an empty set, not a failure.
    EXPECT_EQ(LocalizationAssistant::Load(SystemLanguage::German).at("hello"), "Hallo");
    EXPECT_TRUE(LocalizationAssistant::Load(SystemLanguage::French).empty());
    Engine::GameObject* l = w.world.CreateObject("Localization");
    l->SetActive(false);
    auto* service = l->AddComponent<LocalizationAssistant>();
    // Set while the object is off, because the service picks its language when it wakes and needs
    // the list by then.
    service->languages = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::French};
    l->SetActive(true);

    Engine::GameObject* o = w.world.CreateObject("Label");
    o->AddComponent<Engine::Text>();
    auto* label = o->AddComponent<DinaLabel>();
    label->localized = true;
    label->key = "hello";
    // The label was added to an object already on, so its key came after it woke and it has to be
    // redrawn by hand.
    label->UpdateLabel();
    EXPECT_EQ(label->label->text, "Hello");

    Engine::GameObject* m = w.world.CreateObject("Menu");
    auto* dropdown = m->AddComponent<Engine::Dropdown>();
    m->AddComponent<LanguagesDropdownMenu>();
    // French is listed by its English name because its broken file gave no phrases, and so no name
    // of its own either.
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"English", "Deutsch", "French"}));
    EXPECT_EQ(dropdown->value(), 0);
    // Setting the value acts like the player's pick: it changes the service's language, stores it
    // and redraws the label, with no frame needed between.
    dropdown->SetValue(1);
    EXPECT_EQ(service->current_language, SystemLanguage::German);
    EXPECT_EQ(w.world.store().GetString("Language"), "German");
    EXPECT_EQ(label->label->text, "Hallo");
    dropdown->SetValue(2);
    // With no French phrases the label falls back to its key, in small letters, and does not keep
    // the German text.
    EXPECT_EQ(label->label->text, "hello");
}

} // namespace
