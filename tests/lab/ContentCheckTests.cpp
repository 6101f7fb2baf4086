// zelk-lab check on copies of the shipped content with one thing taken out.
#include "lab/ContentCheck.h"
#include "session/GameStart.h"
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

TEST(ContentCheck, ALevelBlockerWithoutATemplateIsNamedOncePerLevel) {
    GameStart::RegisterAll();
    Testing::TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::copy(ZELK_DATA_DIR, data, std::filesystem::copy_options::recursive);
    {
        const std::filesystem::path file = data / "prefabs" / "blockers.json";
        nlohmann::json prefabs = nlohmann::json::parse(std::ifstream(file));
        prefabs.erase(std::remove_if(prefabs.begin(), prefabs.end(),
                                     [](const nlohmann::json& p) { return p["name"] == "Weed"; }),
                      prefabs.end());
        std::ofstream(file) << prefabs.dump(2);
    }

    const CheckReport report = CheckContent(data);
    EXPECT_TRUE(report.ok());
    const auto weeds =
        std::count_if(report.warnings.begin(), report.warnings.end(),
                      [](const std::string& w) { return w.find("\"Weed\"") != std::string::npos; });
    EXPECT_EQ(weeds, 1) << "one line for the level, not one per cell";
    EXPECT_THAT(report.warnings,
                ::testing::Contains(
                    HasSubstr("level 4: board.blocks: blocker \"Weed\" is not a template of the content")));

    EXPECT_TRUE(CheckContent(ZELK_DATA_DIR).warnings.empty());
}

} // namespace
} // namespace Zelk::Lab
