/*
 * Checks content for the check subcommand and reports the problems as lines and as an exit code.
 * Run takes one of two ways: with no files named, the whole data folder goes through
 * Lab::CheckContent, otherwise each named file goes through LevelFile::Load and the refill map
 * check. Both ways print errors to stdout and warnings and the summary to stderr, so a pipe
 * receives just the problem lines. One error is enough for exit code 1; warnings alone leave it at
 * 0.
 */
#include "app/lab/LabCommand.h"
#include "board/RefillMap.h"
#include "core/LevelFile.h"
#include "lab/ContentCheck.h"

#include <cstdio>
#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

class CheckCommand : public LabCommand {
public:
    CheckCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("check", "Load every content file the game loads; one line per "
                                                 "problem (FILE: ENTRY: FIELD: message)"),
                     context) {
        command->add_option("--data", context.data, "Data folder to check")->capture_default_str();
        command->add_option("LEVEL_FILE", files_,
                            "Check only these level files (read as the game reads a level)");
    }

    // The check does its own loading. Asking for the content here would stop the command on a
    // broken folder before Run could list its problems.
    bool NeedsContent() const override { return false; }

    int Run(const Engine::Content*) override { return files_.empty() ? CheckAll() : CheckFiles(); }

private:
    // The summary stands apart from the lines above it, and after them: the problems go to stdout, which
    // a pipe buffers, the summary to stderr, which it does not.
    static void Summary(std::size_t linesAbove) {
        std::fflush(stdout);
        // With nothing printed above it, the summary needs no blank line to set it apart.
        if (linesAbove > 0)
            fmt::print(stderr, "\n");
    }

    int CheckAll() const {
        const std::filesystem::path& data = context.data;
        const Lab::CheckReport report = Lab::CheckContent(data);
        for (const std::string& w : report.warnings)
            fmt::print(stderr, "warning: {}\n", w);
        for (const std::string& e : report.errors)
            fmt::print("{}\n", e);
        Summary(report.errors.size() + report.warnings.size());
        if (!report.ok()) {
            fmt::print(stderr, "{} problem{} in {}\n", report.errors.size(),
                       report.errors.size() == 1 ? "" : "s", data.generic_string());
            return 1;
        }
        fmt::print(stderr, "{}: all content loads ({} warning{})\n", data.generic_string(),
                   report.warnings.size(), report.warnings.size() == 1 ? "" : "s");
        return 0;
    }

    // Level files on their own, as an author checks a level before it goes into the index.
    int CheckFiles() const {
        int problems = 0;
        std::size_t lines = 0;
        for (const std::filesystem::path& file : files_) {
            LevelFile::Result result = LevelFile::Load(file);
            // The refill map can be checked just when the file yielded a profile. Its problems
            // join the file's own errors and are printed and counted with them. Level 12 in a.json
            // gives the prefix "a.json: level 12"; a level number of 0 or below gives "a.json:
            // level ?".
            if (result.profile)
                for (std::string& e : RefillMap::Problems(
                         *result.profile,
                         fmt::format("{}: level {}", file.generic_string(),
                                     result.profile->level > 0 ? std::to_string(result.profile->level)
                                                               : std::string("?"))))
                    result.errors.push_back(std::move(e));
            for (const std::string& w : result.warnings)
                fmt::print(stderr, "warning: {}\n", w);
            for (const std::string& e : result.errors)
                fmt::print("{}\n", e);
            problems += static_cast<int>(result.errors.size());
            lines += result.errors.size() + result.warnings.size();
        }
        Summary(lines);
        if (problems > 0) {
            fmt::print(stderr, "{} problem{}\n", problems, problems == 1 ? "" : "s");
            return 1;
        }
        fmt::print(stderr, "{} level file{} read cleanly\n", files_.size(), files_.size() == 1 ? "" : "s");
        return 0;
    }

    std::vector<std::filesystem::path> files_;
};

} // namespace

std::unique_ptr<LabCommand> AddCheck(CLI::App& app, LabContext& context) {
    return std::make_unique<CheckCommand>(app, context);
}

} // namespace Zelk::LabCommands
