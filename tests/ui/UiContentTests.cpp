// The reader of data/ui: the shipped pages load, and each kind of broken file is named with its file,
// entry and field.
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "game/GameStart.h"
#include "support/TempFolder.h"
#include "ui/UiContent.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace Zelk;

namespace {

// Shared by the tests as the content that page files are checked against. It returns the reference
// from GameStart::LoadContent as it stands, so that content has to outlive the call; nothing here
// keeps a copy.
const Engine::Content& Shipped() {
    return GameStart::LoadContent(ZELK_DATA_DIR);
}

// Writes a one-page-file data folder, reads it back and returns the reported problems, one string
// per problem. The page file is always named A.json, so an index has to list "A.json" for the text
// in file to be reached; any other name in the index leads to a file that does not exist.
std::vector<std::string> ReadFolder(const std::string& index, const std::string& file) {
    Testing::TempFolder folder;
    // An ofstream creates a file but not its parent folder, so ui has to exist before the two
    // writes below.
    std::filesystem::create_directories(folder.path() / "ui");
    // Both streams are temporaries that close at the end of their statement, so the text is on
    // disk before Read opens the files.
    std::ofstream(folder.path() / "ui" / "index.json") << index;
    std::ofstream(folder.path() / "ui" / "A.json") << file;
    Engine::ContentProblems problems;
    (void)UiContent::Read(folder.path(), Shipped(), problems);
    // A copy, since the loop below shortens the lines in place. A line such as "/tmp/x/ui/A.json:
    // ..." becomes "ui/A.json: ...", while one without "ui/", such as "ui: no page has
    // default_page set", stays whole.
    std::vector<std::string> lines = problems.lines();
    // Messages name files from the data folder on; the temporary part is noise here.
    for (std::string& line : lines)
        if (const auto at = line.find("ui/"); at != std::string::npos)
            line = line.substr(at);
    return lines;
}

// Builds the JSON of one panel whose root starts with a RectTransform. The components text is
// pasted directly after that entry, so it must be empty or begin with a comma. Neither argument is
// escaped, so name must be plain text.
std::string Panel(const std::string& name, const std::string& components) {
    // Doubled braces come out as single ones, and the two lone {} take the arguments. Panel("A",
    // "") gives {"name": "A", "components": [{"type": "RectTransform"}]}. Braces inside components
    // are safe because fmt does not parse its arguments again.
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "RectTransform"}}{}]}})", name,
                       components);
}

TEST(UiContent, TheShippedPagesLoadWithEveryPageTheGameShows) {
    Engine::ContentProblems problems;
    const UiContent ui = UiContent::Read(ZELK_DATA_DIR, Shipped(), problems);
    // The joined problems are printed only on failure, so a broken shipped page shows its own
    // message in the test output.
    EXPECT_TRUE(problems.empty()) << fmt::format("{}", fmt::join(problems.lines(), "\n"));
    // Walks the list the game itself supplies, so a page added there is checked here without
    // touching the test.
    for (const UiContent::NamedPage& page : UiContent::PagesTheGameShows())
        EXPECT_TRUE(ui.FindPage(page.name)) << page.name;
    // ASSERT rather than EXPECT: the next line dereferences the result, so the test has to stop
    // here if the page is absent.
    ASSERT_TRUE(ui.FindPage("LevelList"));
    EXPECT_TRUE(ui.FindPage("LevelList")->default_page);
    // The flag and the number are separate fields, so both are checked: the page sets a time
    // scale, and the scale it sets is 0.
    EXPECT_TRUE(ui.FindPage("Pause")->setTimeScale);
    EXPECT_EQ(ui.FindPage("Pause")->timeScale, 0);
}

TEST(UiContent, BrokenFilesAreNamedByFileEntryAndField) {
    // Starts with a comma because Panel appends it after the RectTransform entry; further
    // components are added behind it the same way.
    const std::string cpanel = R"(, {"type": "CPanel"})";
    // A default page that lists panel A. The duplicate case puts it before page Q, so the message
    // blames Q and names P as the earlier default.
    const std::string pageOk = R"({"name": "P", "panels": ["A"], "default_page": true})";
    // The index text goes to index.json and the file text to A.json; what is only a label for the
    // failure output.
    struct Case {
        const char* what;
        std::string index;
        std::string file;
        // A piece of one reported line, not the whole of it, so a case may leave out the file
        // prefix or stop in the middle of a list.
        std::string expected;
    };
    // Positions in messages count from zero: in panels ["A", "B"] the unknown B is panels[1], and
    // "Lives" is limitationMask[1]. A page is named by its name when it has one, otherwise by
    // position, as in "page #0".
    const std::vector<Case> cases{
        {"not JSON", R"(["A.json"])", "{", "ui/A.json:"},
        {"not an object", R"(["A.json"])", "[]",
         "ui/A.json: expected an object with \"panels\" and \"pages\""},
        {"unknown key", R"(["A.json"])", R"({"page": []})", "ui/A.json: unknown field 'page'"},
        {"index names a path", R"(["../A.json"])", "{}",
         "ui/index.json: entry #0: expected the name of a .json file"},
        {"index names a missing file", R"(["B.json"])", "{}", "ui/B.json: file: cannot be read"},
        {"page without a name", R"(["A.json"])", R"({"pages": [{"panels": []}]})",
         "ui/A.json: page #0: no \"name\""},
        {"page with a wrong type", R"(["A.json"])", R"({"pages": [{"name": "P", "timeScale": "fast"}]})",
         "ui/A.json: page P: field timeScale: expected a number"},
        {"page with a negative time scale", R"(["A.json"])", R"({"pages": [{"name": "P", "timeScale": -1}]})",
         "ui/A.json: page P: field timeScale: expected 0 … 100"},
        {"page naming an unknown panel", R"(["A.json"])",
         R"({"panels": [)" + Panel("A", cpanel) + R"(], "pages": [{"name": "P", "panels": ["A", "B"]}]})",
         "ui/A.json: page P: field panels[1]: no panel 'B' (panels: A)"},
        {"two default pages", R"(["A.json"])",
         R"({"panels": [)" + Panel("A", cpanel) + "], \"pages\": [" + pageOk +
             R"(, {"name": "Q", "default_page": true}]})",
         "ui/A.json: page Q: field default_page: page P is the default page already"},
        {"no default page", R"(["A.json"])", R"({"panels": [)" + Panel("A", cpanel) + "]}",
         "ui: no page has default_page set"},
        {"a page the game shows is missing", R"(["A.json"])", R"({"pages": [)" + pageOk + "]}",
         "ui: no page \"YouWin\", which the game shows when the level is won"},
        {"a panel without CPanel", R"(["A.json"])", R"({"panels": [)" + Panel("A", "") + "]}",
         "ui/A.json: panel A: a panel's root needs a CPanel component"},
        {"two panels of one name", R"(["A.json"])",
         R"({"panels": [)" + Panel("A", cpanel) + ", " + Panel("A", cpanel) + "]}",
         "ui/A.json: panel A: the name is taken by an earlier panel"},
        {"an unknown clip", R"(["A.json"])",
         R"({"panels": [)" + Panel("A", R"(, {"type": "CPanel", "fields": {"show": "Nope"}})") + "]}",
         "ui/A.json: panel A: component CPanel: field show: unknown clip 'Nope'"},
        {"a button wired to an unknown operation", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A", cpanel + R"(, {"type": "OperationButton", "fields": {"operation": "Fly"}})") + "]}",
         "ui/A.json: panel A: component OperationButton: field operation: unknown operation 'Fly' "
         "(operations: "
         "ShowPage,"},
        {"a button showing an unknown page", R"(["A.json"])",
         R"({"panels": [)" +
             Panel(
                 "A",
                 cpanel +
                     R"(, {"type": "OperationButton", "fields": {"operation": "ShowPage", "parameter": "Nowhere"}})") +
             "]}",
         "ui/A.json: panel A: component OperationButton: field parameter: ShowPage needs a page, and there "
         "is no "
         "page 'Nowhere'"},
        {"a button choosing no level", R"(["A.json"])",
         R"({"panels": [)" +
             Panel(
                 "A",
                 cpanel +
                     R"(, {"type": "OperationButton", "fields": {"operation": "LoadLevel", "parameter": "x"}})") +
             "]}",
         "field parameter: LoadLevel needs a level number (1, 2, …), got 'x'"},
        {"a booster button that calls what nothing answers", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A",
                   cpanel + R"(, {"type": "BoosterButton", "fields": {"type": "Message", "value": "Fly"}})") +
             "]}",
         "component BoosterButton: field value: a Message booster names what its object answers: "
         "BoosterActivate, got 'Fly'"},
        {"an aimed booster without its logic", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A", cpanel + R"(, {"type": "BoosterButton", "fields": {"type": "Page"}})") + "]}",
         "component BoosterButton: field logic_content: a Page booster needs the content item"},
        {"a booster shown for an unknown limitation", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A", cpanel + R"(, {"type": "BoosterButton", "fields": {"type": "Message", )" +
                            R"("value": "BoosterActivate", "limitationMask": ["Moves", "Lives"]}})") +
             "]}",
         "component BoosterButton: field limitationMask[1]: expected a limitation name"},
        {"a booster button for what no booster spends", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A", cpanel + R"(, {"type": "BoosterButton", "fields": {"boosterItemId": "bombs", )" +
                            R"("type": "Message", "value": "BoosterActivate"}})") +
             "]}",
         "component BoosterButton: field boosterItemId: expected an in-game booster: finger, spoon, hand or "
         "shaker, got 'bombs'"},
        {"a start-up toggle for no start-up booster", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A", cpanel + R"(, {"type": "SUBoosterButton", "fields": {"boosterItemId": "finger"}})") +
             "]}",
         "component SUBoosterButton: field boosterItemId: expected a start-up booster: bombs, rainbow or "
         "ladybird, got 'finger'"},
        {"booster icons without their names", R"(["A.json"])",
         R"({"panels": [)" +
             Panel("A",
                   cpanel + R"(, {"type": "SelectedBoosterIcon", "fields": {"icons": ["BoosterFinger"]}})") +
             "]}",
         "component SelectedBoosterIcon: field names: needs one name per icon"},
    };
    // Each case gets a folder of its own, so no file or problem carries over to the next.
    for (const Case& c : cases) {
        const std::vector<std::string> lines = ReadFolder(c.index, c.file);
        bool found = false;
        // One matching line is enough. These small files can break several rules at once, for
        // instance by also lacking a page the game shows, so extra problems do not fail a case.
        for (const std::string& line : lines)
            found |= line.find(c.expected) != std::string::npos;
        // EXPECT lets the remaining cases run after a failure, and the message lists every line
        // that was reported instead.
        EXPECT_TRUE(found) << c.what << ": no line with\n  " << c.expected << "\nin\n  "
                           << fmt::format("{}", fmt::join(lines, "\n  "));
    }
}

// The folder has no ui directory at all. That counts as having no pages rather than as an error,
// so the demands for a default page and for the pages the game shows do not apply, unlike in a
// folder whose index lists a file.
TEST(UiContent, AFolderWithoutPagesHasNoneAndNoProblems) {
    Testing::TempFolder folder;
    Engine::ContentProblems problems;
    const UiContent ui = UiContent::Read(folder.path(), Shipped(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(ui.pages.empty() && ui.panels.empty());
}

} // namespace
