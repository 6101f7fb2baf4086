// The desktop game's log file: where it goes by the XDG rules, what it keeps, and how big it may grow.
#include "engine/Log.h"
#include "platform/sdl/LogFile.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullopt) for the test's length.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string, because setenv below may make the pointer from
        // getenv invalid.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Puts back what the constructor found. A variable that was unset is unset again and not left
    // as an empty string, since the two can mean different things to the code that reads it.
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Opens the file anew on each call, so it sees only what has already reached the file, not what a
// logger still holds in its buffer. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFile, LivesInTheUsersStateFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> state; // XDG_STATE_HOME
        std::optional<std::string> home;  // HOME
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME", "/x/state", "/home/p", "/x/state/zelk/zelk.log"},
        {"no XDG_STATE_HOME", std::nullopt, "/home/p", "/home/p/.local/state/zelk/zelk.log"},
        {"an empty one", "", "/home/p", "/home/p/.local/state/zelk/zelk.log"},
        {"a relative one is ignored", "state", "/home/p", "/home/p/.local/state/zelk/zelk.log"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each turn of the loop, so no case sees the
        // values of the one before.
        const ScopedVariable state("XDG_STATE_HOME", c.state);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(Zelk::Sdl::LogFile::DefaultPath(), fs::path(c.expected)) << c.name;
    }
}

TEST(LogFile, KeepsWhatTheGameSaysAndRotatesAtItsSize) {
    // The level is info, which is why the debug line below must not reach the file.
    Engine::SetupLogging(spdlog::level::info);
    Zelk::Testing::TempFolder folder("zelk-log");
    const fs::path file = folder.path() / "state" / "zelk" / "zelk.log"; // the folders are made
    // The 500 lines below have at least 20 characters each, over 10,000 bytes in all. That is more
    // than two files of 4096 bytes can hold, so the log must rotate more than once and drop its
    // oldest lines.
    constexpr std::size_t kMax = 4096;
    {
        const std::unique_ptr<Zelk::Sdl::LogFile> log = Zelk::Sdl::LogFile::Open(file, kMax);
        ASSERT_NE(log, nullptr);
        EXPECT_NE(Read(file).find("[info] zelk started (process "), std::string::npos) << "each run begins";
        spdlog::info("the first line");
        spdlog::debug("not at this level");
        EXPECT_NE(Read(file).find("[info] the first line"), std::string::npos) << "written at once";
        EXPECT_EQ(Read(file).find("not at this level"), std::string::npos);
        for (int i = 0; i < 500; ++i)
            spdlog::info("line {} of a long run", i);
    }
    // The log object was destroyed with the block above, so this line must no longer reach its
    // file.
    spdlog::info("after the file is closed");

    EXPECT_LE(fs::file_size(file), kMax);
    EXPECT_LE(fs::file_size(folder.path() / "state" / "zelk" / "zelk.1.log"), kMax);
    EXPECT_FALSE(fs::exists(folder.path() / "state" / "zelk" / "zelk.2.log")) << "one old file is kept";
    const std::string last = Read(file);
    // The newest lines are in the file without a number; zelk.1.log holds older ones.
    EXPECT_NE(last.find("line 499 of a long run"), std::string::npos);
    EXPECT_EQ(last.find("after the file is closed"), std::string::npos);
}

TEST(LogFile, AFileThatCannotBeWrittenLeavesStandardErrorAlone) {
    Engine::SetupLogging(spdlog::level::info);
    Zelk::Testing::TempFolder folder("zelk-log");
    // The temporary stream is closed at the end of this statement, so a plain file stands where
    // Open would need a folder.
    std::ofstream(folder.path() / "not-a-folder") << "a file where the log's folder should be";
    EXPECT_EQ(Zelk::Sdl::LogFile::Open(folder.path() / "not-a-folder" / "zelk.log"), nullptr);
    EXPECT_EQ(Zelk::Sdl::LogFile::Open(fs::path()), nullptr);
    // The one sink is the one there before the two failed calls; neither may leave a sink of its
    // own behind.
    EXPECT_EQ(spdlog::default_logger()->sinks().size(), 1u);
    spdlog::info("the game goes on");
}

} // namespace
