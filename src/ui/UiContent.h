#pragma once

#include "engine/ContentProblems.h"
#include "engine/Prefab.h"
#include "ui/Page.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentNames;
}

namespace Zelk {

// The game's pages and panels (data/ui, see docs/ui-format.md): data/ui/index.json lists the files in the
// order their panels are drawn, and each file holds panels (object trees written as templates are, with a
// CPanel at the root) and pages. Read once per folder by the game's content set, after the content objects,
// and shared read-only by every world; the page service lays the panels out when it is created.
class UiContent {
public:
    // The pages the game's code shows by name, and when.
    struct NamedPage {
        const char* name;
        const char* when;
    };
    static const std::vector<NamedPage>& PagesTheGameShows();

    std::filesystem::path dataDir;
    std::vector<Page> pages;
    std::vector<std::string> pageFiles;                  // the file each page was read from, for messages
    std::vector<std::unique_ptr<Engine::Prefab>> panels; // draw order

    // Reads one file of pages and panels; problems go to `problems` as "FILE: page NAME: field F: ...".
    void ParseFile(std::string_view file, std::string_view text, Engine::ContentProblems& problems);
    // Once every file is read: the panels' fields against the content's names, the pages' panels, one
    // default page, the pages the game shows, and what each button's operation is given.
    void Check(const Engine::ContentNames& names, Engine::ContentProblems& problems) const;

    const Page* FindPage(std::string_view name) const;
    const Engine::Prefab* FindPanel(std::string_view name) const;

    // Reads <dataDir>/ui; problems go to `problems`. A data folder without a ui folder has no pages (the
    // game's content set, which reads this once per folder, refuses that).
    static UiContent Read(const std::filesystem::path& dataDir, const Engine::ContentNames& names,
                          Engine::ContentProblems& problems);
};

} // namespace Zelk
