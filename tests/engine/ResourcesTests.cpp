/*
 * Checks how Resources turns names into files under one data folder, and that nothing outside that
 * folder can be reached through it. The fixture builds a small tree on disk with links leading
 * both inside and out, and most tests run twice, with the folder given directly and through a
 * link. The same names go through LoadText, Exists and Resolve: the first two answer quietly when
 * there is nothing to give, while Resolve throws with a message. ListFiles is checked for order,
 * filtering and the same boundary.
 */
#include "engine/Resources.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Each test's files live in a folder of their own.
class TempFolder : public Zelk::Testing::TempFolder {
public:
    TempFolder() : Zelk::Testing::TempFolder("zelk-resources") {}
};

// The parent folders are made first because an ofstream does not create them. Binary mode keeps
// the text byte for byte, and the temporary stream closes at the end of its statement, so the file
// is complete on return.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A data folder with neighbours it must not leak into:
//   data/   the resources, with symlinks that stay inside and some that lead out
//   outside/, data-other/   files a name must never reach
//   link-to-data -> data    the data folder reached through a symlink
class ResourcesFolder : public ::testing::Test {
protected:
    // The files come before the links because a link needs its folder to exist. Relative targets
    // count from the folder the link is in: evil.json lies in data/prefabs, so it takes two steps
    // up to reach outside. The path of data-other begins with the same characters as that of data,
    // which catches a check that compares prefixes without the separator.
    void SetUp() override {
        WriteFile(data / "languages" / "English.xml", "<phrases/>");
        WriteFile(data / "config" / "parameters.json", R"({"lives": 5})");
        WriteFile(data / "prefabs" / "b.json", "b");
        WriteFile(data / "prefabs" / "a.json", "a");
        WriteFile(data / "prefabs" / "notes.txt", "notes");
        WriteFile(data / "prefabs" / "sub" / "c.json", "c");
        WriteFile(temp.path() / "outside" / "secret.txt", "secret");
        WriteFile(temp.path() / "outside" / "secret.json", "secret");
        WriteFile(temp.path() / "data-other" / "x.txt", "other");
        fs::create_symlink("a.json", data / "prefabs" / "alias.json");
        fs::create_symlink("../../outside/secret.json", data / "prefabs" / "evil.json");
        fs::create_symlink("config/parameters.json", data / "inner");
        fs::create_symlink("../outside/secret.txt", data / "escape");
        fs::create_symlink("../outside", data / "outdir");
        fs::create_symlink("../data-other", data / "sneaky");
        fs::create_directory_symlink("data", temp.path() / "link-to-data");
    }

    TempFolder temp;
    // Built from temp, so it must stay declared after it: members are initialised in the order of
    // declaration.
    fs::path data = temp.path() / "data";
    // The same folder given straight and through a symlink with a trailing slash: both must behave alike.
    std::vector<Resources> both() const {
        return {Resources(data), Resources(temp.path() / "link-to-data/")};
    }
};

TEST_F(ResourcesFolder, OrdinaryNamesLoad) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"languages/English.xml", "<phrases/>"},
        {"config/parameters.json", R"({"lives": 5})"},
        {"./config/parameters.json", R"({"lives": 5})"},
        {"config//parameters.json", R"({"lives": 5})"},
        {"inner", R"({"lives": 5})"},
        {"prefabs/alias.json", "a"},
    };
    for (const auto& resources : both()) {
        for (const auto& [name, text] : files) {
            SCOPED_TRACE(name);
            EXPECT_EQ(resources.LoadText(name), text);
            EXPECT_TRUE(resources.Exists(name));
            const fs::path resolved = resources.Resolve(name);
            EXPECT_TRUE(fs::equivalent(resolved, data / name));
            // A result of 0 means the path starts with the real data folder followed by a slash.
            // For "inner" the link has been followed, giving config/parameters.json below that
            // folder, even when the folder itself was given as a link.
            EXPECT_EQ(resolved.string().rfind(fs::canonical(data).string() + "/", 0), 0u) << resolved;
        }
    }
}

TEST_F(ResourcesFolder, NamesThatLeaveTheFolderAreRefused) {
    // The name as given, and how the refusal shows it.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"", "''"},
        {"../outside/secret.txt", "'../outside/secret.txt'"},
        {"/etc/passwd", "'/etc/passwd'"},
        {(temp.path() / "data" / "config" / "parameters.json").string(), "parameters.json'"},
        {"a/../../outside/secret.txt", "'a/../../outside/secret.txt'"},
        {"config/../config/parameters.json", "'config/../config/parameters.json'"},
        {"escape", "'escape'"},
        {"outdir/secret.txt", "'outdir/secret.txt'"},
        {"sneaky/x.txt", "'sneaky/x.txt'"},
        {"prefabs/evil.json", "'prefabs/evil.json'"},
        {std::string("config/parameters.json\0/../x", 28), "'config/parameters.json\\x00/../x'"},
    };
    for (const auto& resources : both()) {
        for (const auto& [name, shown] : names) {
            SCOPED_TRACE(shown);
            EXPECT_EQ(resources.LoadText(name), std::nullopt);
            EXPECT_FALSE(resources.Exists(name));
            // Caught by hand because the message matters too: it must show the refused name, with
            // a zero byte written as \x00.
            try {
                resources.Resolve(name);
                ADD_FAILURE() << "Resolve accepted it";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(shown), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(ResourcesFolder, MissingFilesAndFoldersAreQuietButResolveThrows) {
    const Resources resources(data);
    // The last two exist but are folders, and only files count.
    for (const std::string name : {"config/missing.json", "config", "."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resources.LoadText(name), std::nullopt);
        EXPECT_FALSE(resources.Exists(name));
        EXPECT_THROW(resources.Resolve(name), std::runtime_error);
    }
    // A data folder that is not there holds nothing, without failing.
    const Resources nowhere(temp.path() / "no-such-folder");
    EXPECT_EQ(nowhere.LoadText("config/parameters.json"), std::nullopt);
    EXPECT_TRUE(nowhere.ListFiles(".", "").empty());
}

// Links are listed by where they lead: alias.json stays inside and is kept, evil.json leads out
// and is left out. The file in prefabs/sub is missing because subfolders are not entered.
TEST_F(ResourcesFolder, ListFilesGivesTheSortedNamesOfOneFolder) {
    const std::vector<std::string> prefabs = {"prefabs/a.json", "prefabs/alias.json", "prefabs/b.json"};
    for (const auto& resources : both()) {
        EXPECT_EQ(resources.ListFiles("prefabs", ".json"), prefabs);
        // A trailing slash and an extension without its dot must make no difference.
        EXPECT_EQ(resources.ListFiles("prefabs/", "json"), prefabs);
        EXPECT_EQ(resources.ListFiles("prefabs", ""),
                  (std::vector<std::string>{"prefabs/a.json", "prefabs/alias.json", "prefabs/b.json",
                                            "prefabs/notes.txt"}));
        // For the folder itself the names carry no "./" in front. Folders and links that lead out
        // are dropped, which leaves one entry.
        EXPECT_EQ(resources.ListFiles(".", ""), std::vector<std::string>{"inner"});
        EXPECT_EQ(resources.ListFiles("languages", ".xml"),
                  std::vector<std::string>{"languages/English.xml"});
        // The empty name is refused here, unlike ".", and refusal means an empty list, not an
        // exception.
        for (const std::string folder : {"missing", "../outside", "outdir", "sneaky", "/etc", ""}) {
            EXPECT_TRUE(resources.ListFiles(folder, "").empty()) << folder;
        }
    }
}

} // namespace
} // namespace Engine
