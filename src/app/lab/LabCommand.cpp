/*
 * Holds what the zelk-lab commands share: loading content, resolving levels, checking arguments
 * and writing files. A failure becomes a message on stderr and a null, empty or false result, so
 * the command has just its exit code left to choose. Content must be loaded before ResolveAll gets
 * an empty list, because it then takes the numbers from Level::all(). CanWrite and WriteFile
 * belong together: the first tries out, before the work, the same kind of temporary file the
 * second writes at the end.
 */
#include "app/lab/LabCommand.h"

#include "core/Level.h"
#include "engine/TextFile.h"
#include "game/GameStart.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

namespace Zelk::LabCommands {

// An empty result has two meanings, and ok tells them apart: true when --now was not given, false
// when its text could not be read. Callers have to look at ok before they fall back to a default.
std::optional<Engine::DateTime> StartingPoint::Moment(bool& ok) const {
    ok = true;
    if (now.empty())
        return std::nullopt;
    std::optional<Engine::DateTime> moment = Engine::DateTime::Parse(now, Engine::DateTimeKind::Local);
    if (!moment) {
        fmt::print(stderr, "zelk-lab: --now {}: expected a local date and time such as 2026-12-24T09:30:00\n",
                   now);
        ok = false;
    }
    return moment;
}

const Engine::Content* Load(const std::filesystem::path& data) {
    try {
        // LoadContent returns a reference, so the pointer handed on owns nothing and must not be
        // deleted.
        return &GameStart::LoadContent(data);
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: the content in {} cannot be loaded:\n{}\n", data.generic_string(),
                   e.what());
        return nullptr;
    }
}

bool RefuseNow(const StartingPoint& start) {
    if (start.now.empty())
        return false;
    fmt::print(stderr, "zelk-lab: --now is for run, play and profile; record, replay and render always "
                       "start at 2026-01-05T12:00:00, so a replay repeats\n");
    return true;
}

std::optional<Lab::LabLevel> Resolve(const std::string& spec) {
    try {
        return Lab::LabLevel::Resolve(spec);
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<Lab::LabLevel>> ResolveAll(std::vector<std::string> specs) {
    // The list is a copy of the caller's, so the default can be filled in here without changing
    // the command's own options.
    if (specs.empty())
        for (const auto& [number, profile] : Level::all())
            specs.push_back(std::to_string(number));
    std::vector<Lab::LabLevel> levels;
    for (const std::string& spec : specs) {
        std::optional<Lab::LabLevel> level = Resolve(spec);
        if (!level)
            return std::nullopt;
        levels.push_back(std::move(*level));
    }
    return levels;
}

bool ParseSize(const std::string& size, int& width, int& height) {
    char x = 0;
    // All three parts must be read: 540x960 gives 540, x and 960, while 540x gives two and is
    // refused. The outputs may already be written when the answer is false, so callers must not
    // use them then.
    if (std::sscanf(size.c_str(), "%d%c%d", &width, &x, &height) != 3 || (x != 'x' && x != 'X') ||
        width < 64 || height < 64 || width > 8192 || height > 8192) {
        fmt::print(stderr, "zelk-lab: --size wants WIDTHxHEIGHT between 64 and 8192, such as 540x960\n");
        return false;
    }
    return true;
}

bool StoreFileUsable(const std::string& name, const std::filesystem::path& file, bool mustExist) {
    const Engine::FileKind kind = Engine::KindOf(file);
    // Without mustExist a missing file is accepted, which lets a command line name a store that is
    // yet to be made.
    if (kind == Engine::FileKind::Regular || (kind == Engine::FileKind::Missing && !mustExist))
        return true;
    if (kind == Engine::FileKind::Missing)
        fmt::print(stderr, "zelk-lab: {}: there is no store there\n", name);
    else
        fmt::print(stderr, "zelk-lab: {}: cannot be a store: {}\n", name, Engine::NotAFile(file));
    return false;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    // The process number keeps two commands with the same target apart: out.json in process 4711
    // goes to out.json.4711.part. Being in the same folder, it can be renamed onto the target
    // without crossing file systems.
    temporary += fmt::format(".{}.part", getpid());
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing writes out what is still buffered, so a full disk may show only here. The stream is
    // therefore tested after this and before the rename.
    file.close();
    std::error_code ec;
    if (file)
        std::filesystem::rename(temporary, path, ec);
    if (!file || ec) {
        std::filesystem::remove(temporary, ec);
        fmt::print(stderr, "zelk-lab: {} cannot be written\n", path.generic_string());
        return false;
    }
    return true;
}

bool CanWrite(const std::filesystem::path& path, const std::string& option) {
    // A bare name such as out.html has no parent path and means the current folder.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    std::string why;
    if (path.empty() || path.filename().empty())
        why = "expected the name of a file";
    else if (!std::filesystem::is_directory(folder, ec))
        why = fmt::format("there is no folder {} (make it first)", folder.generic_string());
    else if (std::filesystem::is_directory(path, ec))
        why = "a folder stands there";
    else if (std::filesystem::exists(path, ec) && access(path.c_str(), W_OK) != 0)
        why = "the file cannot be written";
    else {
        // Asking the system (access) is not enough: root may write anything a mode allows, but not on a
        // read-only file system or a folder that takes no files. The file beside it that WriteFile writes
        // first is made and removed again.
        std::filesystem::path probe = path;
        probe += fmt::format(".{}.part", getpid());
        // O_EXCL makes this fail when the name is already taken, so the probe never opens, and the
        // removal below never deletes, a file that was there before.
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            why = fmt::format("the folder {} takes no new file ({})", folder.generic_string(),
                              std::strerror(errno));
        else {
            close(fd);
            std::filesystem::remove(probe, ec);
        }
    }
    if (why.empty())
        return true;
    fmt::print(stderr, "zelk-lab: {} {}: {}; nothing was done\n", option, path.generic_string(), why);
    return false;
}

CLI::Validator WholeNumber(long long low, long long high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long long value = 0;
            // from_chars stops at the first character that does not fit, hence the test that it
            // reached the end: 12x and 1.5 are refused. Empty text and a number too large for the
            // type set ec. An empty answer tells CLI11 that the value is valid.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high)
                return {};
            return fmt::format("{}: expected a whole number from {} to {}", text, low, high);
        },
        fmt::format("INT {}…{}", low, high));
}

// Both variables are bound by reference and filled during parsing, so they have to live as long as
// the command.
void AddBotOptions(CLI::App& command, double& temperature, int& jobs) {
    command.add_option("--temperature", temperature, "The bot's temperature, as for play")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e6));
    command.add_option("--jobs", jobs, "Threads (default: one per core this process may run on)")
        ->check(WholeNumber(1, 1024));
}

} // namespace Zelk::LabCommands
