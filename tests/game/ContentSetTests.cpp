// The content set: one per data folder, whatever the folder is called, and never another folder's tables.
#include "ads/AdsConfig.h"
#include "game/ContentSet.h"
#include "game/GameStart.h"
#include "support/TempFolder.h"
#include "ui/UiContent.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace Zelk;
namespace fs = std::filesystem;

namespace {

TEST(ContentSet, IsReadOncePerFolderByItsRealPathAndKeepsEachFoldersOwnTables) {
    GameStart::RegisterAll();
    Testing::TempFolder scratch("zelk-set");
    const fs::path copy = scratch.path() / "data";
    fs::copy(ZELK_DATA_DIR, copy, fs::copy_options::recursive);
    std::ifstream in(copy / "config" / "ads.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string ads = text.str();
    const std::string shipped = "https://zelk.example.org/privacy";
    ads.replace(ads.find(shipped), shipped.size(), "https://zelk.example.org/other");
    std::ofstream(copy / "config" / "ads.json", std::ios::trunc) << ads;
    fs::create_directory_symlink(copy, scratch.path() / "link");

    const ContentSet& first = ContentSet::Load(ZELK_DATA_DIR);
    const ContentSet& second = ContentSet::Load(copy);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok()) << second.report().errors.front();
    EXPECT_EQ(&ContentSet::Load(copy / "." / "config" / ".."), &second);
    EXPECT_EQ(&ContentSet::Load(scratch.path() / "link"), &second) << "a link to the folder is the folder";
    // Every table is the folder's own: the pages were once the first folder's whatever folder was asked.
    EXPECT_NE(first.Find<UiContent>(), second.Find<UiContent>());
    EXPECT_EQ(first.Find<AdsConfig>()->policyUrl, shipped);
    EXPECT_EQ(second.Find<AdsConfig>()->policyUrl, "https://zelk.example.org/other");
    EXPECT_EQ(second.objects().Table<AdsConfig>(), second.Find<AdsConfig>()) << "what a service finds";
}

} // namespace
