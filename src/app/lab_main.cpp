// zelk-lab: the designers' and testers' tool, headless.
#include "engine/Log.h"
#include "lab/ContentCheck.h"
#include "session/GameStart.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

namespace {

int RunCheck(const std::filesystem::path& data) {
    const Zelk::Lab::CheckReport report = Zelk::Lab::CheckContent(data);
    for (const std::string& w : report.warnings)
        fmt::print(stderr, "warning: {}\n", w);
    for (const std::string& e : report.errors)
        fmt::print("{}\n", e);
    if (!report.ok()) {
        fmt::print(stderr, "{} problem{} in {}\n", report.errors.size(), report.errors.size() == 1 ? "" : "s",
                   data.generic_string());
        return 1;
    }
    fmt::print(stderr, "{}: all content loads ({} warning{})\n", data.generic_string(),
               report.warnings.size(), report.warnings.size() == 1 ? "" : "s");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zelk-lab: check Zelk's content, let a bot play levels, replay sessions, render previews"};
    app.require_subcommand(1);
    std::filesystem::path data = ZELK_DATA_DIR;

    CLI::App* check = app.add_subcommand(
        "check",
        "Load every content file the game loads; one line per problem (FILE: ENTRY: FIELD: message)");
    check->add_option("--data", data, "Data folder to check")->capture_default_str();

    CLI11_PARSE(app, argc, argv);
    Engine::SetupLogging(spdlog::level::warn);
    Zelk::GameStart::RegisterAll();

    if (*check)
        return RunCheck(data);
    return 0;
}
