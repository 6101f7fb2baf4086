/*
 * Tunes levels one after another against the bot and, if asked, writes the found values into their
 * files. With --apply the files are located and checked before any play; each level is then
 * measured, printed and, if its design holds, written before the next one starts. A level that
 * does not hold is counted and its file left alone, whereas a failed write ends the run with the
 * files of earlier levels already changed.
 */
#include "app/lab/LabCommand.h"
#include "core/FieldTarget.h"
#include "core/LevelFile.h"
#include "core/Limitation.h"
#include "engine/TextFile.h"
#include "lab/Tune.h"

#include <cstdio>
#include <fmt/format.h>
#include <unistd.h>

namespace Zelk::LabCommands {

namespace {

using Lab::LabLevel;

// Where a level's file is: a level file as given, a level of the index by its entry.
std::filesystem::path LevelPath(const LabLevel& level, const std::filesystem::path& data) {
    // A number of 0 or less is taken as a level given by file, whose name then serves as its path.
    if (level.number <= 0)
        return level.name;
    const LevelFile::IndexResult index = LevelFile::LoadLevelIndex(data);
    const auto found = index.files.find(level.number);
    // A number that the index lacks gives an empty path, which Writable reports as a file not
    // found.
    return found == index.files.end() ? std::filesystem::path() : std::filesystem::path(found->second);
}

class TuneCommand : public LabCommand {
public:
    TuneCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("tune",
                                        "Find the limit and star scores that bring each level's bot win "
                                        "rate to its ai_difficult, measured on one seed set and "
                                        "confirmed on a second; --apply writes them into the level files"),
                     context) {
        command->add_option("LEVEL", levels_, kLevelHelp + "; several may be given")->required();
        command->add_option("--plays", options_.plays, "Plays of each seed set")
            ->capture_default_str()
            ->check(WholeNumber(10, 100000));
        command
            ->add_option("--seed", options_.seed,
                         "First seed of the tuning set; the confirming set follows it")
            ->capture_default_str();
        AddBotOptions(*command, options_.temperature, options_.jobs);
        command->add_flag(
            "--apply", apply_,
            "Write the changed fields into the level files (only those, formatting kept) for the "
            "levels whose design holds on both seed sets");
    }

    // Returns 0 when every level holds, 1 when one does not or a write fails, and kUsage when the
    // levels do not resolve or a file cannot be written. A result of 1 can therefore come with
    // some files already changed.
    int Run(const Engine::Content* content) override {
        const std::optional<std::vector<LabLevel>> levels = ResolveAll(levels_);
        if (!levels)
            return kUsage;
        // Where --apply writes, checked before any play.
        std::vector<std::filesystem::path> paths;
        // One path is added per level, an empty one without --apply, so that paths[i] belongs to
        // level i in the loop below.
        for (const LabLevel& level : *levels) {
            paths.push_back(apply_ ? LevelPath(level, context.data) : std::filesystem::path());
            if (apply_ && !Writable(paths.back(), level))
                return kUsage;
        }
        int failed = 0;
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const LabLevel& level = (*levels)[i];
            const Lab::TuneResult r = Lab::Tune::Level(*content, level, options_);
            const LevelProfile& p = *level.profile;
            // The designed rate is a fraction: 0.35 is printed as 35%.
            fmt::print("level {} (target {}, {} {}, designed {:.0f}%)\n", level.name,
                       FieldTargets::ToString(p.target), p.limit,
                       p.limitation == Limitation::Time ? "seconds" : "moves", r.designed * 100);
            for (const std::string& line : r.why)
                fmt::print("  {}\n", line);
            if (r.changes.empty())
                fmt::print("  nothing to change\n");
            for (const Lab::TunedField& f : r.changes)
                fmt::print("  change: {} {} → {}\n", f.name, f.before, f.after);
            fmt::print("  {}, {:.0f}% of the wins with three stars ({} plays in all)\n",
                       r.Holds() ? "holds: the design lies within the interval of both seed sets"
                                 : "does NOT hold on both seed sets",
                       r.threeOfWins * 100, r.plays);
            // The order of the tests matters: a level that does not hold is counted and never
            // written, even if changes were found for it. Write comes last in the condition, so it
            // runs only with --apply and with something to change.
            if (!r.Holds())
                ++failed;
            else if (apply_ && !r.changes.empty() && !Write(paths[i], r.changes))
                return 1;
            std::fflush(stdout); // a level at a time: tuning takes a while
        }
        if (failed)
            fmt::print(stderr, "zelk-lab: {} level{} could not be brought within the design{}\n", failed,
                       failed == 1 ? "" : "s", apply_ ? "; their files are as they were" : "");
        return failed ? 1 : 0;
    }

private:
    static bool Writable(const std::filesystem::path& path, const LabLevel& level) {
        std::error_code ec;
        // The form with an error code does not throw when the file is missing; the status it
        // returns is then no regular file and ends in the message below.
        const auto status = std::filesystem::status(path, ec);
        if (path.empty() || !std::filesystem::is_regular_file(status)) {
            fmt::print(stderr, "zelk-lab: --apply: the file of level {} is not found\n", level.name);
            return false;
        }
        // Both tests are needed. access asks whether this process may write, but for root it can
        // say yes to a file of mode 0444; the owner's write bit catches that one, so a file marked
        // read-only is left alone.
        if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none ||
            access(path.c_str(), W_OK) != 0) {
            fmt::print(stderr, "zelk-lab: --apply: {} cannot be written; nothing was played\n",
                       path.generic_string());
            return false;
        }
        return true;
    }

    // Each return before WriteFile leaves the file untouched, as the new text is built and tested
    // in memory first. Returns true only once it has been written.
    static bool Write(const std::filesystem::path& path, const std::vector<Lab::TunedField>& changes) {
        const std::optional<std::string> text = Engine::ReadTextFile(path);
        if (!text) {
            fmt::print(stderr, "zelk-lab: {} cannot be read\n", path.generic_string());
            return false;
        }
        std::string tuned;
        try {
            // Works on the text rather than on a parsed level, which is how the formatting of the
            // other fields is kept. An exception ends this write, and with it the run.
            tuned = Lab::Tune::Apply(*text, changes);
        } catch (const std::exception& e) {
            fmt::print(stderr, "zelk-lab: {}: {}\n", path.generic_string(), e.what());
            return false;
        }
        // What was written must read back as the level with the new fields, or the file stays as it was.
        const LevelFile::Result reread = LevelFile::Parse(tuned, path.generic_string(), 0);
        if (!reread.profile) {
            fmt::print(stderr, "zelk-lab: {}: the tuned file would not read ({}); nothing was written\n",
                       path.generic_string(), fmt::join(reread.errors, "; "));
            return false;
        }
        // The first step that touches the file, so it has to stay behind the parse test.
        if (!WriteFile(path, tuned))
            return false;
        std::vector<std::string> names;
        for (const Lab::TunedField& f : changes)
            names.push_back(f.name);
        fmt::print("  written to {} ({})\n", path.generic_string(), fmt::join(names, ", "));
        return true;
    }

    std::vector<std::string> levels_;
    Lab::TuneOptions options_;
    bool apply_ = false;
};

} // namespace

// On the heap for the sake of the options, which refer to the command's members until parsing is
// done.
std::unique_ptr<LabCommand> AddTune(CLI::App& app, LabContext& context) {
    return std::make_unique<TuneCommand>(app, context);
}

} // namespace Zelk::LabCommands
