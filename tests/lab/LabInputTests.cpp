// What zelk-lab's commands are given on the command line is outside input: a file they read is read only
// when it is a regular file, and up to a cap; a pipe, a device or a folder is refused at once with a line
// that says what it is, instead of a wait without end or a read that fills the memory.
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int exit = -1;
    std::string output; // stdout and stderr
};

// Under a time limit, so a command that waits on a pipe fails the test instead of hanging it.
Outcome Lab(const std::string& arguments, const fs::path& scratch) {
    const fs::path out = scratch / "out.txt";
    const std::string line = "timeout 60 " + std::string(ZELK_LAB_PROGRAM) + " " + arguments + " >'" +
                             out.string() + "' 2>&1 </dev/null";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out)};
}

TEST(LabInput, APipeADeviceOrAFolderIsRefusedWithWhatItIs) {
    Zelk::Testing::TempFolder scratch("zelk-lab-input");
    const fs::path pipe = scratch.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = scratch.path() / "folder";
    fs::create_directory(folder);
    const std::string device = "/dev/zero";
    const std::string notRegular = "not a regular file (a device, a pipe or a socket)";
    const std::string aFolder = "it is a folder, not a file";

    struct Case {
        std::string arguments;
        std::string expected;
    };
    std::vector<Case> cases;
    // Every command that reads a file it is given whole: the shards, a replay, level files, a level.
    for (const auto& [path, what] : {std::pair{pipe.string(), notRegular}, std::pair{device, notRegular},
                                     std::pair{folder.string(), aFolder}}) {
        const std::string named = "'" + path + "'";
        cases.push_back({"merge " + named, path + ": cannot be read: " + what});
        cases.push_back({"replay " + named, path + ": cannot be read: " + what});
        cases.push_back({"check " + named, path + ": level ?: file: cannot be read: " + what});
        cases.push_back({"run " + named, path + ": cannot be read: " + what});
        cases.push_back({"render " + named + " --out '" + (scratch.path() / "x.png").string() + "'",
                         path + ": cannot be read: " + what});
    }
    // The stores: no store is opened on them (nor a journal made beside them, nor anything moved aside).
    // Not tried on a device of the system: a store there would be a device renamed.
    for (const auto& [path, what] :
         {std::pair{pipe.string(), notRegular}, std::pair{folder.string(), aFolder}}) {
        const std::string named = "'" + path + "'";
        cases.push_back({"profile " + named, path + ": cannot be a store: " + what});
        cases.push_back(
            {"play 1 --plays 1 --store " + named, "--store " + path + ": cannot be a store: " + what});
        cases.push_back({"run 1 --store " + named, "--store " + path + ": cannot be a store: " + what});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = Lab(c.arguments, scratch.path());
        EXPECT_NE(r.exit, 0);
        EXPECT_NE(r.exit, 124) << "timed out";
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 3)
        << "only the pipe, the folder and the output are there";
}

// A shard file above the cap is refused before it is read, however it came to be that big.
TEST(LabInput, AShardFileAboveTheCapIsRefused) {
    Zelk::Testing::TempFolder scratch("zelk-lab-input");
    const fs::path big = scratch.path() / "big.json";
    {
        std::ofstream out(big, std::ios::binary);
        out << "{";
    }
    fs::resize_file(big, (256u << 20) + 1); // sparse: no disk is used
    const Outcome r = Lab("merge '" + big.string() + "'", scratch.path());
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.output.find(big.string() + ": expected a file of at most 268435456 bytes, found 268435457"),
              std::string::npos)
        << r.output;
}

} // namespace
