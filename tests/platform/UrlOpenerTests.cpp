// The desktop's way of opening a web address: xdg-open started directly, the address its one argument.
#include "platform/sdl/DesktopUrlOpener.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

TEST(DesktopUrlOpener, HandsTheAddressOverAsOneArgumentThatNoShellReads) {
    Zelk::Testing::TempFolder folder("zelk-open");
    const std::filesystem::path seen = folder.path() / "seen";
    // A stand-in handler first on the search path: it writes down how many arguments it got and the first.
    {
        std::ofstream script(folder.path() / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << seen.string() << ".part'\nmv '"
               << seen.string() << ".part' '" << seen.string() << "'\n";
    }
    std::filesystem::permissions(folder.path() / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.path().string() + ":" + oldPath).c_str(), 1);

    const std::string url =
        "https://example.org/?q=1;touch${IFS}" + (folder.path() / "pwned").string() + "&x=$(id)'\"";
    Zelk::Sdl::DesktopUrlOpener opener;
    const bool started = opener.Open(url);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
}

} // namespace
