// Templates: strict loading with messages that name the file and template, colour variants, authored
// fields and their defaults, references into the new instance's own tree.
#include "ContentTestComponents.h"
#include "engine/Content.h"
#include "engine/PrefabLibrary.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <tuple>

using namespace Engine;
using namespace ContentTesting;

namespace {

// Names a template may use: a few sprites and clips, and the templates of the library being checked.
struct Names : ContentNames {
    // Borrowed, not owned. While it is null, HasPrefab knows no template at all, so it has to be
    // set before Check is called.
    const PrefabLibrary* library = nullptr;
    bool HasSprite(std::string_view n) const override { return n == "dot" || n == "chip_Red"; }
    bool HasClip(std::string_view n) const override { return n == "Pop"; }
    // Asks the library itself, so a template may name any other in the same text, even itself: the
    // table's record rows have an entry of A that names A.
    bool HasPrefab(std::string_view n) const override { return library && library->Find(n); }
};

// Runs the two stages of loading over text held in memory and returns everything both of them
// reported. Component types are registered first, as the templates name them. Parse and Check
// write to the same problem list, and Check still runs when Parse has already complained.
std::vector<std::string> Problems(const std::string& text) {
    RegisterTestComponents();
    PrefabLibrary library;
    ContentProblems problems;
    // The path is only a label for the messages, which all begin with it; the JSON itself comes
    // from the text argument.
    library.Parse("data/prefabs/chips.json", text, problems);
    Names names;
    // Set only after Parse, though a pointer to the library would serve earlier too: what counts
    // is that every template has been read by the time Check looks names up.
    names.library = &library;
    library.Check(names, problems);
    return problems.lines();
}

// One row of the table: a description for failure output, the JSON to load, and a piece of text
// that must occur in one of the reported lines. It need not be the whole line: the row for text
// that is not JSON stops after "not valid JSON: ", so the parser's own wording may vary.
struct BrokenCase {
    const char* what;
    const char* json;
    const char* expected;
};

// Adjacent literals in a row join into one string, so a message split over several lines is still
// a single expected text. The messages give the place from the outside in: file, template, child
// path, component, field. List items are counted from 0, so the second clip of "Pop", "Hop" is
// clips[1], and a template without a name is called by its place, #0.
const BrokenCase brokenCases[] = {
    {"unknown component type", R"([{"name": "A", "components": [{"type": "Spaceship"}]}])",
     "data/prefabs/chips.json: prefab A: components[0]: unknown component type 'Spaceship'"},
    {"unknown sprite, once for all six colours",
     R"([{"name": "SimpleChip{colour}", "variants": "colours",
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "chip_rd"}}]}])",
     "data/prefabs/chips.json: prefab SimpleChip{colour}: component SpriteRenderer: field sprite: unknown "
     "sprite "
     "'chip_rd'"},
    {"a landscape layout with a field a rectangle does not have",
     R"([{"name": "A", "components": [{"type": "RectTransform", "fields": {"landscape": {"sizeDelt": [1, 2]}}}]}])",
     "data/prefabs/chips.json: prefab A: component RectTransform: field landscape: unknown field 'sizeDelt'"},
    {"unknown clip",
     R"([{"name": "A", "components": [{"type": "Animation", "fields": {"clips": ["Pop", "Hop"]}}]}])",
     "data/prefabs/chips.json: prefab A: component Animation: field clips[1]: unknown clip 'Hop'"},
    {"default clip outside the player's list",
     R"([{"name": "A", "components": [{"type": "Animation", "fields": {"clip": "Pop"}}]}])",
     "data/prefabs/chips.json: prefab A: component Animation: field clip: 'Pop' is not in this player's "
     "clips"},
    {"bad child path",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"target": "Body/Wng"}}],
          "children": [{"name": "Body", "children": [{"name": "Wing"}]}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field target: no child 'Body/Wng' in this "
     "template"},
    {"named component missing at the path",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"renderer": {"path": "Body", "component": "SpriteRenderer"}}}],
          "children": [{"name": "Body"}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field renderer: 'Body' has no SpriteRenderer "
     "that "
     "fits this field"},
    {"component of the field's class missing at the path",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"renderer": "."}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field renderer: '.' has no SpriteRenderer"},
    {"named component of the wrong class",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"renderer": {"path": ".", "component": "TestTicker"}}},
                                       {"type": "TestTicker"}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field renderer: '.' has no TestTicker that "
     "fits this "
     "field"},
    {"wrong field type",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"count": "three"}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field count: expected a whole number, got "
     "string "
     "\"three\""},
    {"wrong type inside a list",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"steps": [1, 2.5]}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field steps[1]: expected a whole number, got "
     "number "
     "2.5"},
    {"colour out of range",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"tint": [255, 0, 0]}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field tint: expected a colour"},
    {"unknown enumeration name",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"mode": "Sleepy"}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field mode: expected one of \"Idle\", "
     "\"Busy\", got "
     "string \"Sleepy\""},
    {"unknown field", R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"colr": 1}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: unknown field 'colr'"},
    {"field of a class without fields",
     R"([{"name": "A", "components": [{"type": "TestTicker", "fields": {"rate": 1}}]}])",
     "data/prefabs/chips.json: prefab A: component TestTicker: unknown field 'rate'"},
    {"a child's problem names the child",
     R"([{"name": "A", "children": [{"name": "Body", "children": [{"name": "Wing",
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "nope"}}]}]}]}])",
     "data/prefabs/chips.json: prefab A: child Body/Wing: component SpriteRenderer: field sprite: unknown "
     "sprite "
     "'nope'"},
    {"unknown object key", R"([{"name": "A", "postion": [1, 2]}])",
     "data/prefabs/chips.json: prefab A: unknown field 'postion'"},
    {"unknown layer", R"([{"name": "A", "layer": "Board"}])",
     "data/prefabs/chips.json: prefab A: field layer: unknown layer 'Board'"},
    {"unknown sorting layer",
     R"([{"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"sortingLayerName": "Top"}}]}])",
     "data/prefabs/chips.json: prefab A: component SpriteRenderer: field sortingLayerName: expected one of "
     "the "
     "sorting layers"},
    {"no name", R"([{"components": []}])", "data/prefabs/chips.json: prefab #0: no \"name\""},
    {"name taken twice", R"([{"name": "A"}, {"name": "A"}])",
     "data/prefabs/chips.json: prefab A: the name 'A' is already taken by a prefab in "
     "data/prefabs/chips.json"},
    {"unknown variants", R"([{"name": "A", "variants": "sizes"}])",
     "data/prefabs/chips.json: prefab A: field variants: expected \"colours\", got string \"sizes\""},
    {"a record in a list names an unknown template",
     R"([{"name": "A", "components": [{"type": "TestProbe",
          "fields": {"entries": [{"prefab": "A"}, {"prefab": "Nothing", "weight": 2}]}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field entries[1]: field prefab: unknown prefab "
     "'Nothing'"},
    {"an unknown key in a record of a list",
     R"([{"name": "A", "components": [{"type": "TestProbe", "fields": {"entries": [{"prefab": "A", "wieght": 2}]}}]}])",
     "data/prefabs/chips.json: prefab A: component TestProbe: field entries[0]: unknown field 'wieght'"},
    {"not JSON", R"([{"name": "A",)", "data/prefabs/chips.json: not valid JSON: "},
    {"a key given twice", R"([{"name": "A", "name": "B"}])",
     "data/prefabs/chips.json: key 'name' is given twice in one object"},
    {"not a list", R"({"name": "A"})", "data/prefabs/chips.json: expected a list of prefabs, got an object"},
};

class BrokenPrefab : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each row of brokenCases, through the instantiation below.
TEST_P(BrokenPrefab, IsRefusedWithTheFileTemplateAndField) {
    const BrokenCase& c = GetParam();
    const std::vector<std::string> lines = Problems(c.json);
    ASSERT_FALSE(lines.empty()) << c.what;
    // Any line may hold the expected text, since one mistake can lead to further reports; the
    // order of the lines does not matter here.
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << c.what << "\nexpected: " << c.expected << "\ngot:\n"
                       << fmt::format("{}", fmt::join(lines, "\n"));
    // This covers every reported line, not just the expected one, so no message can lose the file
    // it belongs to.
    for (const std::string& l : lines)
        EXPECT_TRUE(l.starts_with("data/prefabs/chips.json: ")) << l;
    // The row is picked by the words in its description, so rewording "once for all six" there
    // would silently drop this check. Its template expands to six colours that share the bad
    // sprite name chip_rd, and the single line names SimpleChip{colour}, not one of the six.
    if (std::string_view(c.what).find("once for all six") != std::string_view::npos) {
        EXPECT_EQ(lines.size(), 1u) << "a variant's mistake is reported once, not six times";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenPrefab, ::testing::ValuesIn(brokenCases));

// Loads a whole folder from disk, where the table above works on one text at a time. One bad file
// must not stop the others from being read, so a single exception carries the problems of them
// all.
TEST(PrefabLoading, ABrokenFolderThrowsWithEveryProblemOfEveryFile) {
    RegisterTestComponents();
    try {
        Content content(Resources(ZELK_TEST_DATA_DIR "/engine/broken"));
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << "broken content loaded";
    } catch (const ContentError& e) {
        // The whole list is compared, so both the order and the absence of further problems
        // matter. Sprites come first, then clips, templates and scenes as they are read, and last
        // the field checks. That is why broken.json appears twice, with the scene's problem
        // between its two lines.
        const std::vector<std::string> expected = {
            "broken/sprites.json: sprite 'dot' is listed twice",
            "broken/clips.json: clip Late: field events[0]: time 0.75 is outside the clip (0 … 0.5)",
            "broken/prefabs/broken.json: prefab NoSuchType: components[0]: unknown component type "
            "'Spaceship'",
            "broken/scenes/bad.json: object #1: unknown prefab 'Missing'",
            // Fields are checked once every file is read, since they may name anything in the folder.
            "broken/prefabs/broken.json: prefab BadSprite: component SpriteRenderer: field sprite: unknown "
            "sprite "
            "'dott'",
        };
        EXPECT_EQ(e.problems(), expected);
        // The exception's own text must hold every line too, for a caller that prints only what().
        for (const std::string& line : expected)
            EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << line;
    }
}

// GoogleTest builds a new fixture for each test, so every test has its own world, while the
// content is only referred to. SetUp hands that content to the world before a test creates
// anything.
struct PrefabTest : ::testing::Test {
    const Content& content = TestContent();
    Zelk::Testing::TestWorld w;
    void SetUp() override { w.world.SetContent(&content); }

    // Looks a template up by name and makes an instance of it. A missing template is recorded as a
    // failure and null is returned, because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value. A test that wants to stop there has to assert on the result
    // itself, as the colour test does.
    GameObject* Make(std::string_view name, Transform* parent = nullptr) {
        const Prefab* prefab = content.FindPrefab(name);
        EXPECT_NE(prefab, nullptr) << name;
        return prefab ? Instantiate(*prefab, parent) : nullptr;
    }
};

TEST_F(PrefabTest, ColourVariantsExpandToSixTemplatesWithNamesAndIdsFilledIn) {
    // The position in this list is the id the templates are expected to carry, from Red as 0 to
    // Orange as 5, so the order matters as much as the names.
    const char* colours[] = {"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};
    std::vector<std::string> inOrder;
    // Collects by the start of the name, in the library's own order. Any other template in the
    // test data whose name starts with "Chip" would end up in this list as well.
    for (const auto& p : content.prefabs().all())
        if (p->name().starts_with("Chip"))
            inOrder.push_back(p->name());
    EXPECT_EQ(inOrder, (std::vector<std::string>{"ChipRed", "ChipGreen", "ChipBlue", "ChipYellow",
                                                 "ChipPurple", "ChipOrange"}));
    // For id 2, the template ChipBlue must give the sprite chip_Blue, the count 2, the label "Blue
    // chip #2" and a target named Glow2.
    for (int id = 0; id < 6; ++id) {
        GameObject* chip = Make(fmt::format("Chip{}", colours[id]));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->name, fmt::format("Chip{}", colours[id]));
        EXPECT_EQ(chip->GetComponent<SpriteRenderer>()->sprite, fmt::format("chip_{}", colours[id]));
        EXPECT_EQ(chip->GetComponent<SpriteRenderer>()->sortingLayerName, "Chips");
        auto* probe = chip->GetComponent<TestProbe>();
        // The field is a whole number, and a string is normally refused for one, as the "wrong
        // field type" row shows. The label, where the id stands among other words, stays text.
        EXPECT_EQ(probe->count, id) << "a string that is exactly {id} becomes the number";
        EXPECT_EQ(probe->label, fmt::format("{} chip #{}", colours[id], id));
        // Stops here if the reference is empty, since the next line goes through it.
        ASSERT_TRUE(probe->target);
        EXPECT_EQ(probe->target->name, fmt::format("Glow{}", id));
    }
}

// The expected values repeat what the Probe template in the test data says, so the two have to be
// changed together.
TEST_F(PrefabTest, AuthoredValuesAreSetBeforeTheComponentsWake) {
    GameObject* o = Make("Probe");
    EXPECT_EQ(o->name, "Probe");
    EXPECT_EQ(o->tag, "Probe");
    EXPECT_EQ(o->layer, 1);
    EXPECT_EQ(o->transform().localPosition, Vector3(1, 2, 0));
    EXPECT_EQ(o->transform().localScale, Vector3(2, 2, 1)) << "a flat scale keeps depth 1";
    EXPECT_FLOAT_EQ(o->transform().localRotation, 45);

    auto* p = o->GetComponent<TestProbe>();
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 0.25f);
    EXPECT_EQ(p->label, "probe");
    EXPECT_EQ(p->size, Vector2(3, 4));
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    EXPECT_FLOAT_EQ(p->tint.g, 0);
    // 128 / 255 is about 0.502 and is worked out as a double, while colour channels are kept as
    // floats, hence the tolerance. It is far smaller than one step of 1/255, so a neighbouring
    // value such as 127 would still fail.
    EXPECT_NEAR(p->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(p->mode, TestProbe::Mode::Busy);
    EXPECT_EQ(p->steps, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(p->sprite, "dot");
    EXPECT_EQ(p->clip, "Pop");
    // The size is asserted first because the next lines index both entries.
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[0].prefab, "Defaults");
    EXPECT_FLOAT_EQ(p->entries[0].weight, 0.5f);
    EXPECT_FLOAT_EQ(p->entries[1].weight, 1) << "a record's field left out keeps its default too";
    // The same 3 as the authored count. A probe that woke before its fields were filled in would
    // have noted the default instead.
    EXPECT_EQ(p->countAtAwake, 3);
    EXPECT_TRUE(p->targetAtAwake) << "references are resolved before Awake";

    // The path leads through Body to its child Wing. Wing is inactive, so this also shows that
    // Find reaches inactive children; the result is used without a null check.
    GameObject* wing = &o->transform().Find("Body/Wing")->gameObject();
    EXPECT_FALSE(wing->activeSelf());
    EXPECT_EQ(wing->GetComponent<SpriteRenderer>()->sprite, "dot");
}

TEST_F(PrefabTest, AFieldLeftOutKeepsTheComponentsDefault) {
    auto* p = Make("Defaults")->GetComponent<TestProbe>();
    // The one field this template does set, which shows that its fields were read at all and the
    // defaults below are not simply an untouched component.
    EXPECT_EQ(p->label, "only this");
    // A probe made outside any world supplies the defaults, so this test need not be edited when a
    // default value changes.
    const TestProbe fresh;
    EXPECT_EQ(p->count, fresh.count);
    EXPECT_FLOAT_EQ(p->speed, fresh.speed);
    EXPECT_EQ(p->steps, fresh.steps);
    EXPECT_EQ(p->mode, fresh.mode);
    EXPECT_FALSE(p->target);
}

TEST_F(PrefabTest, ReferencesPointIntoEachNewInstanceNotTheTemplateOrAnotherCopy) {
    GameObject* a = Make("Probe");
    GameObject* b = Make("Probe");
    auto* pa = a->GetComponent<TestProbe>();
    auto* pb = b->GetComponent<TestProbe>();
    GameObject* wingA = &a->transform().Find("Body/Wing")->gameObject();
    GameObject* wingB = &b->transform().Find("Body/Wing")->gameObject();
    // If both lookups gave the same object, the comparisons that follow could pass without proving
    // anything.
    ASSERT_NE(wingA, wingB);
    EXPECT_EQ(pa->target.get(), wingA);
    EXPECT_EQ(pb->target.get(), wingB);
    // A field may refer to a component as well as to an object; here it has to be the renderer on
    // the same copy's wing.
    EXPECT_EQ(pa->renderer.get(), wingA->GetComponent<SpriteRenderer>());
    EXPECT_EQ(pb->renderer.get(), wingB->GetComponent<SpriteRenderer>());
    Destroy(a);
    // A frame is run so that the destruction has been carried through before the other copy's
    // reference is tested.
    w.RunFrames(1);
    EXPECT_TRUE(pb->target) << "destroying one copy leaves the other whole";
}

TEST_F(PrefabTest, InstancesUpdateAndSitUnderTheirParentAtTheTemplatesLocalPlace) {
    GameObject* holder = w.world.CreateObject("Holder");
    holder->transform().localPosition = {10, 0, 0};
    GameObject* o = Make("Probe", &holder->transform());
    EXPECT_EQ(o->transform().parent(), &holder->transform());
    // The template's local place (1, 2, 0) is added to the holder's (10, 0, 0). The holder is
    // neither turned nor scaled, so the sum is the world position.
    EXPECT_EQ(o->transform().position(), Vector3(11, 2, 0));

    auto* ticker = Make("Defaults")->GetComponent<TestTicker>();
    // The ticker exists before the first frame, so it must count all three: one update a frame,
    // with the first neither missed nor doubled.
    w.RunFrames(3);
    EXPECT_EQ(ticker->updates, 3) << "a loaded component with an Update is scheduled like an added one";
}

// The first instance of a template decodes its fields and keeps what each reader read; later instances
// copy those values. They must come out exactly as the first, with references into their own tree.
TEST_F(PrefabTest, LaterInstancesGetExactlyTheFirstInstancesValues) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(Make("Probe"));
    // The first instance is the yardstick and is also compared with itself in the loop. For that
    // round only the checks against fixed values and against its own wing mean anything.
    const auto* first = made[0]->GetComponent<TestProbe>();
    for (GameObject* o : made) {
        const auto* p = o->GetComponent<TestProbe>();
        EXPECT_EQ(p->flag, first->flag);
        EXPECT_EQ(p->count, first->count);
        // Compared exactly, unlike the near comparisons elsewhere: a copied float must be the same
        // value, not merely a close one.
        EXPECT_EQ(p->speed, first->speed);
        EXPECT_EQ(p->label, first->label);
        EXPECT_EQ(p->size, first->size);
        EXPECT_EQ(p->offset, first->offset);
        // std::tie binds the four channels into tuples of references, so one comparison covers the
        // whole colour.
        EXPECT_EQ(std::tie(p->tint.r, p->tint.g, p->tint.b, p->tint.a),
                  std::tie(first->tint.r, first->tint.g, first->tint.b, first->tint.a));
        EXPECT_EQ(p->mode, first->mode);
        EXPECT_EQ(p->steps, first->steps);
        EXPECT_EQ(p->sprite, first->sprite);
        EXPECT_EQ(p->clip, first->clip);
        ASSERT_EQ(p->entries.size(), first->entries.size());
        for (std::size_t i = 0; i < p->entries.size(); ++i) {
            EXPECT_EQ(p->entries[i].prefab, first->entries[i].prefab);
            EXPECT_EQ(p->entries[i].weight, first->entries[i].weight);
        }
        // References are the one thing that must differ between instances. Each has to lead to the
        // wing found in its own tree, so a target copied over from the first instance would fail
        // here.
        GameObject* wing = &o->transform().Find("Body/Wing")->gameObject();
        EXPECT_EQ(p->target.get(), wing);
        EXPECT_EQ(p->renderer.get(), wing->GetComponent<SpriteRenderer>());
        EXPECT_EQ(wing->GetComponent<SpriteRenderer>()->sprite, "dot");
        // Later instances must also have their values in place before they wake, not just by the
        // time the test looks.
        EXPECT_EQ(p->countAtAwake, 3);
    }
}

// Its defaults differ from the values the template gives (4, "bee" and a list of one), so a field
// that was never read can be told from one that was.
struct TestMood : Component {
    int a = 0;
    std::string b = "unset";
    std::vector<TestProbe::Entry> list;
};
// These are globals because the reader below is registered once and has no captures; the test
// steers it by setting them before each Instantiate.
bool moodReadsBackwards = false;
bool moodSkipsA = false;

// A reader that asks for its fields in another order or leaves one out on a later run decodes them again
// rather than taking a recorded value meant for another field.
TEST_F(PrefabTest, AReaderThatReadsDifferentlyLaterStillGetsItsFields) {
    // The registry is shared by the whole process, so a run that repeats this test must not
    // register TestMood again.
    static std::once_flag once;
    std::call_once(once, [] {
        ComponentRegistry::Instance().Add<TestMood>("TestMood", [](TestMood& c, FieldReader& f) {
            // Forwards the reader asks for a, b, list; backwards for list, b, a. Leaving a out
            // also moves the others: forwards, b becomes the first request, where an earlier run
            // had asked for a. Values handed out by position alone would then go to the wrong
            // field.
            if (moodReadsBackwards) {
                f.ReadList("list", c.list,
                           [](TestProbe::Entry& e, FieldReader& ef) { ef.Read("weight", e.weight); });
                f.Read("b", c.b);
                if (!moodSkipsA)
                    f.Read("a", c.a);
            } else {
                if (!moodSkipsA)
                    f.Read("a", c.a);
                f.Read("b", c.b);
                f.ReadList("list", c.list,
                           [](TestProbe::Entry& e, FieldReader& ef) { ef.Read("weight", e.weight); });
            }
        });
    });
    ContentProblems problems;
    // Parsed straight from text and kept here, outside any library. All the instances below come
    // from this one template, so what an earlier one recorded is there for the next. It has to
    // come after the registration, because the template names TestMood.
    const auto prefab = Prefab::Parse(
        nlohmann::json::parse(
            R"({"name": "Mood", "components": [{"type": "TestMood", "fields": {"a": 4, "b": "bee", "list": [{"weight": 2}]}}]})"),
        "test", "test: prefab Mood", problems);
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(problems.lines().empty());
    struct Case {
        bool backwards;
        bool skipsA;
        int a;
    };
    // The first two cases read alike, so the second can use what the first recorded. The third
    // reverses the order, the fourth also leaves a out, the fifth leaves it out going forwards,
    // and the last returns to the full forward order. Where a is not asked for it must stay at its
    // default 0, although the template says 4 and earlier instances read it.
    for (const Case c : {Case{false, false, 4}, Case{false, false, 4}, Case{true, false, 4},
                         Case{true, true, 0}, Case{false, true, 0}, Case{false, false, 4}}) {
        moodReadsBackwards = c.backwards;
        moodSkipsA = c.skipsA;
        const auto* m = Instantiate(*prefab)->GetComponent<TestMood>();
        // The two flags are printed as digits on failure: 10 means backwards with a still read, 01
        // forwards without it.
        EXPECT_EQ(m->a, c.a) << c.backwards << c.skipsA;
        EXPECT_EQ(m->b, "bee") << c.backwards << c.skipsA;
        // Asserted before the list is indexed, so a list that was not read fails the test instead
        // of reading past its end.
        ASSERT_EQ(m->list.size(), 1u);
        // An entry's default weight is 1, so 2 shows that the fields of records inside a list are
        // also found again when the order changes.
        EXPECT_EQ(m->list[0].weight, 2);
    }
    // The registered reader outlives this test, so the flags are put back for whatever uses it
    // next.
    moodReadsBackwards = moodSkipsA = false;
}

} // namespace
