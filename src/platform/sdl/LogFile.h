#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace spdlog::sinks {
class sink;
}

namespace Zelk::Sdl {

// A folder of the user's by the XDG base directory rules: $VARIABLE when it holds an absolute path (a
// relative one is to be ignored), else ~/BELOW_HOME, with HOME or the password database's home. Empty
// when neither can be told.
std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& belowHome);

// The game's log beside standard error, so a game started from the desktop's menu leaves one too. Open
// while the object lives, each run beginning with a line of its own; at `maxBytes` the file is renamed to
// zelk.1.log (the one before goes) and a new one begins, so the two never hold more than twice that.
class LogFile {
public:
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    // $XDG_STATE_HOME/zelk/zelk.log, else ~/.local/state/zelk/zelk.log; empty when neither can be told.
    static std::filesystem::path DefaultPath();

    // Adds the file to the game's log (Engine::SetupLogging first), making its folder. Null, with a
    // warning on standard error, when it cannot be written: the game plays on without it.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& file, std::size_t maxBytes = kMaxBytes);

    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

private:
    explicit LogFile(std::shared_ptr<spdlog::sinks::sink> sink) : sink_(std::move(sink)) {}

    std::shared_ptr<spdlog::sinks::sink> sink_;
};

} // namespace Zelk::Sdl
