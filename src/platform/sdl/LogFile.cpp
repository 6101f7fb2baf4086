/*
 * Finds the per-user folder for the log and ties a rotating file to spdlog's default logger for as
 * long as the LogFile lives. Open adds the sink and the destructor takes it out again. Failures
 * give null and a warning, so the game can run without a file. The logger's sink list has no lock,
 * so open and destroy the LogFile while no other thread logs.
 */
#include "platform/sdl/LogFile.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <pwd.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>
#include <system_error>
#include <unistd.h>

namespace Zelk::Sdl {

// An absolute path in the variable is returned as it is, without `belowHome`; a relative one is
// ignored. Otherwise HOME=/home/u gives /home/u/.local/state for the log, with the password
// database standing in for an unset or empty HOME.
std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& belowHome) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    std::filesystem::path home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    if (home.empty())
        return {};
    return home / belowHome;
}

std::filesystem::path LogFile::DefaultPath() {
    const std::filesystem::path state =
        UserFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
    return state.empty() ? state : state / "zelk" / "zelk.log";
}

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& file, std::size_t maxBytes) {
    if (file.empty()) {
        spdlog::warn(
            "no place for the log file (neither XDG_STATE_HOME nor HOME is set): standard error only");
        return nullptr;
    }
    std::error_code ec;
    // The error is not checked here: without the folder, opening the file below throws, and that
    // is reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::shared_ptr<spdlog::sinks::sink> sink;
    try {
        // The 1 keeps one older file beside the current one, so the log takes up to about twice
        // `maxBytes`.
        sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, 1);
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("the log file {} cannot be written ({}): standard error only", file.string(), e.what());
        return nullptr;
    }
    // A file is read later and elsewhere: each line says when, and each run says where it begins.
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    const std::string begins = fmt::format("zelk started (process {})", getpid());
    // Written straight to the sink, so it appears whatever the logger's level and not on standard
    // error.
    sink->log(spdlog::details::log_msg("zelk", spdlog::level::info, begins));
    sink->flush();
    const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger();
    logger->sinks().push_back(sink);
    // Every line reaches the file at once, so a game that ends badly leaves what it said before.
    logger->flush_on(spdlog::level::trace);
    return std::unique_ptr<LogFile>(new LogFile(std::move(sink)));
}

LogFile::~LogFile() {
    const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger();
    auto& sinks = logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    sink_->flush();
}

} // namespace Zelk::Sdl
