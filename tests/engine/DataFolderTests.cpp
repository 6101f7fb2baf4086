// Where the programs look for their data: beside themselves, installed or in a build of the source tree.
#include "engine/DataFolder.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes the one file that makes a folder count as data, levels/index.json. An empty JSON list is
// enough here, because the test asks only which folder is found.
void MakeDataFolder(const fs::path& folder) {
    fs::create_directories(folder / "levels");
    std::ofstream(folder / "levels" / "index.json") << "[]";
}

TEST(DataFolderTests, FoundBesideTheProgramInstalledOrBuilt) {
    struct Case {
        const char* name;
        std::vector<const char*> data; // the data folders made, relative to the temporary root
        const char* program;           // where the program sits
        const char* found;             // what is found ("" for nothing)
    };
    // In the source tree case the program sits in src/build/dev/src, so the search has to climb
    // three folders, past src/build/dev and src/build, to reach src and its data.
    const Case cases[] = {
        {"installed", {"usr/share/zelk"}, "usr/bin/zelk", "usr/share/zelk"},
        {"installed as Debian's games are",
         {"usr/share/games/zelk"},
         "usr/games/zelk-lab",
         "usr/share/games/zelk"},
        {"a build of the source tree", {"src/data"}, "src/build/dev/src/zelk-lab", "src/data"},
        {"the installed data wins over a tree above",
         {"data", "usr/share/zelk"},
         "usr/bin/zelk",
         "usr/share/zelk"},
        {"a folder without a level index does not count", {}, "usr/bin/zelk", ""},
    };
    for (const Case& c : cases) {
        // A new root for each case keeps one case's folders from being found by the next.
        Zelk::Testing::TempFolder root;
        for (const char* data : c.data)
            MakeDataFolder(root.path() / data);
        // For the last case this is the point of the test: usr/share/zelk exists but holds no
        // levels/index.json, so nothing may be found.
        fs::create_directories(root.path() / "usr" / "share" / "zelk"); // empty unless made above
        fs::create_directories((root.path() / c.program).parent_path());
        std::ofstream(root.path() / c.program) << "";
        // The expected path is made canonical because the temporary root may itself lie behind a
        // link, and the two paths are compared as written.
        const fs::path expected = *c.found ? fs::weakly_canonical(root.path() / c.found) : fs::path();
        EXPECT_EQ(Engine::FindDataFolderFor(root.path() / c.program), expected) << c.name;
    }
}

TEST(DataFolderTests, ALinkToTheProgramLeadsToTheProgramsOwnData) {
    Zelk::Testing::TempFolder root;
    MakeDataFolder(root.path() / "opt" / "share" / "zelk");
    fs::create_directories(root.path() / "opt" / "bin");
    fs::create_directories(root.path() / "elsewhere");
    std::ofstream(root.path() / "opt" / "bin" / "zelk") << "";
    // No data lies beside the link, so only a search that follows it to opt/bin can end at
    // opt/share/zelk.
    fs::create_symlink(root.path() / "opt" / "bin" / "zelk", root.path() / "elsewhere" / "zelk");
    EXPECT_EQ(Engine::FindDataFolderFor(root.path() / "elsewhere" / "zelk"),
              fs::weakly_canonical(root.path() / "opt" / "share" / "zelk"));
}

} // namespace
