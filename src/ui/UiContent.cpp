/*
 * Loads the interface's panels and pages from JSON and checks that they fit together. Read is the
 * way in: it takes the file names from ui/index.json, hands each file to ParseFile, which appends
 * to panels, pages and pageFiles, and then runs Check over the whole. Check has to come last
 * because a page may name a panel from a later file. Mistakes go into the ContentProblems list and
 * reading goes on with what remains, so one run can report many. The order of the index, and of
 * the panels within a file, is the drawing order.
 */
#include "ui/UiContent.h"

#include "engine/FieldReader.h"
#include "engine/JsonValues.h"
#include "engine/Resources.h"
#include "ui/UiOperations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Zelk {

using nlohmann::json;

namespace {

// Gives messages a label for an entry before it has been parsed: its name if that is a string,
// otherwise its position counted from 0, so an unnamed third panel is "#2".
std::string NameOf(const json& entry, std::size_t i) {
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
        return entry["name"].get<std::string>();
    return fmt::format("#{}", i);
}

// Fills a page from its entry and reports bad fields without stopping. A missing name and an empty
// one get different messages; ParseFile then drops a page whose name is empty.
void ReadPage(Page& page, Engine::FieldReader& f, Engine::ContentProblems& problems,
              const std::string& context) {
    if (!f.Has("name"))
        problems.Add(fmt::format("{}: no \"name\"", context));
    f.Read("name", page.name);
    if (f.Has("name") && page.name.empty())
        f.Problem("name", "a page needs a name");
    f.Read("panels", page.panels);
    f.Read("ignoring_panels", page.ignoring_panels);
    f.Read("soundtrack", page.soundtrack);
    if (page.soundtrack.empty())
        f.Problem("soundtrack", "empty; \"-\" leaves the music as it is");
    f.Read("default_page", page.default_page);
    f.Read("setTimeScale", page.setTimeScale);
    f.Read("timeScale", page.timeScale);
    // The isfinite test is needed because comparisons with NaN are false, so the range tests alone
    // would let it through. A rejected value becomes 1; 0 is allowed.
    if (!std::isfinite(page.timeScale) || page.timeScale < 0 || page.timeScale > 100) {
        f.Problem("timeScale", fmt::format("expected 0 … 100, got {}", page.timeScale));
        page.timeScale = 1;
    }
    f.Finish();
}

// Accepts only a bare .json file name. The size test refuses ".json" itself, which is 5 characters
// long, while "a.json" with 6 passes. Separators are refused so that an entry can't point into
// another folder, and index.json because it is the list, not interface content.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != ".." && name.size() > 5 && name.ends_with(".json") && name != "index.json";
}

// Visits a node before its children, depth first. The callable is passed on as an lvalue, so the
// same one, with whatever state it holds, sees the whole tree.
template <class F> void ForEachNode(const Engine::PrefabNode& node, F&& f) {
    f(node);
    for (const Engine::PrefabNode& child : node.children)
        ForEachNode(child, f);
}

std::string List(const std::vector<std::string>& names) {
    return names.empty() ? "none" : fmt::format("{}", fmt::join(names, ", "));
}

} // namespace

// Pages that must exist because the game asks for them by name. Each second text finishes the
// phrase "which the game shows when ..." in Check, so a new entry has to read on from "when".
const std::vector<UiContent::NamedPage>& UiContent::PagesTheGameShows() {
    static const std::vector<NamedPage> pages{
        {"LevelList", "the level map is entered"},
        {"LevelSelectedPopup", "an open level is chosen with a life left"},
        {"NotEnoughLifes", "a level is chosen with no lives"},
        {"Loading", "a level is being built or left"},
        {"Field", "the board is in play"},
        {"Booster", "an in-game booster is being aimed"},
        {"Store", "seeds or a booster are missing"},
        {"SpinWheel", "the daily reward is offered"},
        {"SpinWheelReward", "a spin has ended"},
        {"RateIt", "the rate prompt is offered"},
        {"Pause", "the game is paused during play"},
        {"TargetIsReached", "the level's target is reached"},
        {"NoMoreMoves", "moves or time ran out and extras are offered"},
        {"YouWin", "the level is won"},
        {"YouWinBestScore", "the level is won with a new best score"},
        {"YouLose", "the level is lost"},
    };
    return pages;
}

// Adds one file's panels and pages to those already read. Either list may be absent, and one of
// the wrong kind is reported and skipped without losing the other.
void UiContent::ParseFile(std::string_view file, std::string_view text, Engine::ContentProblems& problems) {
    const std::optional<json> parsed = Engine::ParseContentJson(file, text, problems);
    if (!parsed)
        return;
    const std::string fileName(file);
    if (!parsed->is_object()) {
        problems.Add(fmt::format("{}: expected an object with \"panels\" and \"pages\", got {}", file,
                                 Engine::DescribeJson(*parsed)));
        return;
    }
    Engine::FieldReader keys(&*parsed, fileName, &problems, nullptr, nullptr);
    std::string comment;
    keys.Read("comment", comment);
    if (const json* list = keys.Take("panels")) {
        if (!list->is_array()) {
            keys.Problem("panels", "expected a list of panels, got " + Engine::DescribeJson(*list));
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& entry = (*list)[i];
                const std::string context = fmt::format("{}: panel {}", file, NameOf(entry, i));
                std::unique_ptr<Engine::Prefab> panel =
                    Engine::Prefab::Parse(entry, fileName, context, problems);
                // Pages refer to panels by name, so a panel without one is of no use to them and
                // is left out.
                if (!panel || panel->name().empty())
                    continue;
                const auto& components = panel->root().components;
                // A root without CPanel is reported, but the panel is kept, so pages that name it
                // don't raise a second message. UIAssistant collects panels by that component and
                // would not find this root.
                if (std::none_of(components.begin(), components.end(), [](const Engine::PrefabComponent& c) {
                        return c.type && c.type->name == "CPanel";
                    }))
                    problems.Add(fmt::format("{}: a panel's root needs a CPanel component", context));
                panels.push_back(std::move(panel));
            }
        }
    }
    if (const json* list = keys.Take("pages")) {
        if (!list->is_array()) {
            keys.Problem("pages", "expected a list of pages, got " + Engine::DescribeJson(*list));
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& entry = (*list)[i];
                const std::string context = fmt::format("{}: page {}", file, NameOf(entry, i));
                if (!entry.is_object()) {
                    problems.Add(
                        fmt::format("{}: expected an object, got {}", context, Engine::DescribeJson(entry)));
                    continue;
                }
                Page page;
                Engine::FieldReader f(&entry, context, &problems, nullptr, nullptr);
                ReadPage(page, f, problems, context);
                if (!page.name.empty()) {
                    // pageFiles grows in step with pages: the same index gives the file a page
                    // came from, which Check uses in its messages.
                    pages.push_back(std::move(page));
                    pageFiles.push_back(fileName);
                }
            }
        }
    }
    keys.Finish();
}

// Looks at what a single entry can't show: names used twice, references to pages and panels, and
// the pages the game relies on. It changes nothing and only reports.
void UiContent::Check(const Engine::ContentNames& names, Engine::ContentProblems& problems) const {
    std::vector<std::string> panelNames;
    for (const auto& panel : panels) {
        panel->Check(names, problems);
        if (std::find(panelNames.begin(), panelNames.end(), panel->name()) != panelNames.end())
            problems.Add(fmt::format("{}: the name is taken by an earlier panel; pages name panels by name",
                                     panel->context()));
        panelNames.push_back(panel->name());
    }

    std::vector<std::string> pageNames;
    const Page* defaultPage = nullptr;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        const Page& page = pages[at];
        const std::string context =
            fmt::format("{}: page {}", at < pageFiles.size() ? pageFiles[at] : "data/ui", page.name);
        // A duplicate is reported but both pages stay in the list. FindPage returns the first, so
        // the later one can't be reached by name.
        if (std::find(pageNames.begin(), pageNames.end(), page.name) != pageNames.end())
            problems.Add(fmt::format("{}: the name is taken by an earlier page", context));
        pageNames.push_back(page.name);
        for (const auto* field : {&page.panels, &page.ignoring_panels})
            for (std::size_t i = 0; i < field->size(); ++i)
                if (!FindPanel((*field)[i]))
                    problems.Add(fmt::format("{}: field {}[{}]: no panel '{}' (panels: {})", context,
                                             field == &page.panels ? "panels" : "ignoring_panels", i,
                                             (*field)[i], List(panelNames)));
        if (page.default_page) {
            if (defaultPage)
                problems.Add(fmt::format("{}: field default_page: page {} is the default page already",
                                         context, defaultPage->name));
            else
                defaultPage = &page;
        }
    }
    // Content with neither panels nor pages counts as having no interface, so the rules about a
    // default page and required pages don't apply.
    if (panels.empty() && pages.empty())
        return;
    if (!defaultPage)
        problems.Add(fmt::format("{}/ui: no page has default_page set, so the game would start on nothing",
                                 dataDir.generic_string()));
    for (const NamedPage& named : PagesTheGameShows())
        if (!FindPage(named.name))
            problems.Add(fmt::format("{}/ui: no page \"{}\", which the game shows when {}",
                                     dataDir.generic_string(), named.name, named.when));

    // What each button is wired to: an unknown operation is the component's own field check; here, what
    // the operation is given.
    for (const auto& panel : panels)
        ForEachNode(panel->root(), [&](const Engine::PrefabNode& node) {
            for (const Engine::PrefabComponent& c : node.components) {
                if (!c.type || c.type->name != "OperationButton" || !c.fields.is_object())
                    continue;
                const auto op = c.fields.find("operation");
                if (op == c.fields.end() || !op->is_string())
                    continue;
                const UiOperations::Operation* operation = UiOperations::Find(op->get<std::string>());
                if (!operation)
                    continue;
                const auto p = c.fields.find("parameter");
                // A missing or non-string parameter is treated as empty text, which then fails the
                // page and level tests below.
                const std::string parameter =
                    p != c.fields.end() && p->is_string() ? p->get<std::string>() : "";
                if (operation->parameter == UiOperations::Parameter::Page && !FindPage(parameter))
                    problems.Add(
                        fmt::format("{}: field parameter: {} needs a page, and there is no page '{}'",
                                    c.context, operation->name, parameter));
                if (operation->parameter == UiOperations::Parameter::Level) {
                    int n = 0;
                    const auto [end, error] =
                        std::from_chars(parameter.data(), parameter.data() + parameter.size(), n);
                    // The whole text has to be a number: "12" passes, "12a" stops at the letter,
                    // empty text or a number too large for an int gives an error, and "0" is below
                    // 1.
                    if (error != std::errc() || end != parameter.data() + parameter.size() || n < 1)
                        problems.Add(
                            fmt::format("{}: field parameter: {} needs a level number (1, 2, …), got '{}'",
                                        c.context, operation->name, parameter));
                }
            }
        });
}

const Page* UiContent::FindPage(std::string_view name) const {
    for (const Page& page : pages)
        if (page.name == name)
            return &page;
    return nullptr;
}

const Engine::Prefab* UiContent::FindPanel(std::string_view name) const {
    for (const auto& panel : panels)
        if (panel->name() == name)
            return panel.get();
    return nullptr;
}

UiContent UiContent::Read(const std::filesystem::path& dataDir, const Engine::ContentNames& names,
                          Engine::ContentProblems& problems) {
    UiContent ui;
    ui.dataDir = dataDir;
    const std::filesystem::path folder = dataDir / "ui";
    std::error_code ec;
    // This overload doesn't throw. A folder that is missing or can't be examined gives an empty
    // result with no problem reported, so the interface content is optional.
    if (!std::filesystem::is_directory(folder, ec))
        return ui;
    // Through the one content reader: nothing that leads outside the folder, nothing past the size cap.
    const Engine::Resources resources(dataDir);
    const std::string index = (folder / "index.json").generic_string();
    std::string why;
    const std::optional<std::string> text = resources.ReadContent("ui/index.json", why);
    if (!text) {
        problems.Add(fmt::format("{}: file: {} (it lists the interface files in drawing order)", index, why));
        return ui;
    }
    const std::optional<json> files = Engine::ParseContentJson(index, *text, problems);
    if (!files)
        return ui;
    if (!files->is_array()) {
        problems.Add(
            fmt::format("{}: expected a list of file names, got {}", index, Engine::DescribeJson(*files)));
        return ui;
    }
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < files->size(); ++i) {
        const json& entry = (*files)[i];
        std::string name;
        // The name is assigned inside the condition, after the type test, because
        // get<std::string>() throws on a value that isn't a string.
        if (!entry.is_string() || !IsPlainFileName(name = entry.get<std::string>())) {
            problems.Add(fmt::format("{}: entry #{}: expected the name of a .json file in data/ui, got {}",
                                     index, i, Engine::DescribeJson(entry)));
            continue;
        }
        // Reading a file twice would add its panels and pages twice and raise a duplicate-name
        // problem for each of them.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            problems.Add(fmt::format("{}: entry #{}: {} is listed already", index, i, name));
            continue;
        }
        seen.push_back(name);
        const std::filesystem::path path = folder / name;
        const std::optional<std::string> content = resources.ReadContent("ui/" + name, why);
        // The remaining files are still read, so Check may go on to report panels or pages that
        // were only in the skipped one.
        if (!content) {
            problems.Add(fmt::format("{}: file: {} (listed in {})", path.generic_string(), why, index));
            continue;
        }
        ui.ParseFile(path.generic_string(), *content, problems);
    }
    ui.Check(names, problems);
    return ui;
}

} // namespace Zelk
