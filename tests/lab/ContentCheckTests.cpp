// zelk-lab check on copies of the shipped content with one thing taken out.
#include "game/GameStart.h"
#include "lab/ContentCheck.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Zelk::Lab {
namespace {

using ::testing::HasSubstr;

// Takes one template out of a copy of the content while the levels go on using it, then looks at
// how the check words the gap and how often it reports it.
TEST(ContentCheck, ALevelBlockerWithoutATemplateIsNamedOncePerLevel) {
    GameStart::RegisterAll();
    Testing::TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::copy(ZELK_DATA_DIR, data, std::filesystem::copy_options::recursive);
    {
        const std::filesystem::path file = data / "prefabs" / "blockers.json";
        nlohmann::json prefabs = nlohmann::json::parse(std::ifstream(file));
        // remove_if only moves the kept entries to the front; the erase then cuts off the leftover
        // tail.
        prefabs.erase(std::remove_if(prefabs.begin(), prefabs.end(),
                                     [](const nlohmann::json& p) { return p["name"] == "Weed"; }),
                      prefabs.end());
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before the check reads it.
        std::ofstream(file) << prefabs.dump(2);
    }

    const CheckReport report = CheckContent(data);
    // A missing template is a warning, and warnings alone leave the report ok.
    EXPECT_TRUE(report.ok());
    const auto weeds =
        std::count_if(report.warnings.begin(), report.warnings.end(), [](const std::string& w) {
            // The colon and space after the number keep level 40 and its like from being counted
            // as level 4.
            return w.find("level 4: ") != std::string::npos && w.find("\"Weed\"") != std::string::npos;
        });
    EXPECT_EQ(weeds, 1) << "one line for the level, not one per cell";
    EXPECT_THAT(report.warnings,
                ::testing::Contains(
                    HasSubstr("level 4: board.blocks: blocker \"Weed\" is not a template of the content")));

    // The untouched content gives no warnings, so the one above comes from the removed template.
    EXPECT_TRUE(CheckContent(ZELK_DATA_DIR).warnings.empty());
}

// The levels run through the map's slots; a level past the last slot has no button and cannot be opened.
TEST(ContentCheck, LevelsBeyondTheMapsSlotsAreNamed) {
    GameStart::RegisterAll();
    Testing::TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::copy(ZELK_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = data / "map.json";
    nlohmann::json map = nlohmann::json::parse(std::ifstream(file));
    std::size_t slots = 0;
    for (nlohmann::json& piece : map["pieces"]) {
        // Each piece keeps its first two slots. The erase needs every piece to have at least two,
        // and the running total relies on the same number.
        piece["slots"].erase(piece["slots"].begin() + 2, piece["slots"].end());
        slots += 2;
    }
    std::ofstream(file) << map.dump(2);
    const std::size_t levels = nlohmann::json::parse(std::ifstream(data / "levels" / "index.json")).size();

    const CheckReport report = CheckContent(data);
    EXPECT_TRUE(report.ok());
    // The expected text is built from the counts, so it follows the content as long as there are
    // more levels than slots. With three pieces there would be 6 slots and the message would name
    // the levels from 7 on.
    EXPECT_THAT(report.warnings,
                ::testing::Contains(HasSubstr("map.json: pieces: " + std::to_string(slots) +
                                              " slots in all, but the index lists " + std::to_string(levels) +
                                              " levels; levels " + std::to_string(slots + 1) + " to")));
}

} // namespace
} // namespace Zelk::Lab
