/*
 * Has the bot play levels in bulk and reports either a broken board rule or figures on plays and
 * heap use. The command checks that the replay path can be written, then resolves the levels and
 * hands them with a progress line to the soak, whose report it turns into text. A breach takes a
 * path of its own: the play is recorded again as a replay and the summary is left out.
 */
#include "app/lab/LabCommand.h"
#include "app/lab/PlayProgress.h"
#include "app/lab/RecordCommand.h"
#include "lab/Soak.h"

#include <algorithm>
#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

using Lab::LabLevel;

// Divides as floating point to keep the fraction: 1536 bytes give 1.5.
std::string Kilobytes(std::int64_t bytes) {
    return fmt::format("{:.1f}", static_cast<double>(bytes) / 1024);
}

// Returns kUsage when the levels do not resolve, 4 at a breach and 0 when every check held. specs
// is taken by value so that it can be moved on.
int RunSoak(const Engine::Content& content, const std::filesystem::path& data, std::vector<std::string> specs,
            const Lab::SoakOptions& options, const std::filesystem::path& replayOut, bool quiet) {
    const std::optional<std::vector<LabLevel>> levels = ResolveAll(std::move(specs));
    if (!levels)
        return kUsage;
    PlayProgress progressLine(quiet);
    // std::ref hands over this one progress line rather than a copy, which would keep a state of
    // its own.
    const Lab::SoakReport report = Lab::Soak::Run(content, *levels, options, std::ref(progressLine));
    // The level index of a breach counts in the list given to the soak, so the recording must look
    // it up in the same list.
    if (const auto& b = report.breach) {
        fmt::print(stderr, "zelk-lab: soak: level {}, seed {}, frame {}: the board breaks its rules:\n  {}\n",
                   b->level, b->seed, b->frame, fmt::join(b->breaches, "\n  "));
        // The play again, recorded whole with the checks off, so its replay shows the breach.
        if (RecordPlay(content, data, (*levels)[b->levelIndex].name, b->seed, options.temperature,
                       replayOut) == 0)
            fmt::print(stderr, "`zelk-lab replay {}` plays it again\n", replayOut.generic_string());
        // Returned whether or not the replay could be recorded, so the exit code always tells of
        // the breach.
        return 4;
    }
    // Whole division, guarded against an empty list: 1000 plays over 40 levels are 25 each, and
    // from seed 1 the last seed is 25. With fewer plays than levels it is 0, and the max below
    // keeps the last seed from falling under the first.
    const auto perLevel = levels->empty() ? 0 : report.plays / static_cast<int>(levels->size());
    fmt::print("{} plays over {} levels ({} each, seeds {} to {}, temperature {}): {} won, {} frames, every "
               "check held\n\n",
               report.plays, levels->size(), perLevel, options.seed,
               options.seed + static_cast<std::uint64_t>(std::max(0, perLevel - 1)), options.temperature,
               report.wins, report.frames);
    fmt::print("heap of one world (KB), playing each level alone before the soak and after it:\n");
    fmt::print("{:<10} {:>10} {:>10} {:>10}   {:>10} {:>10} {:>10}\n", "level", "at start", "at end", "left",
               "at start", "at end", "left");
    // Rows pair the two measurements by position and end with the shorter list, so neither is read
    // past its end.
    for (std::size_t i = 0; i < report.first.size() && i < report.last.size(); ++i) {
        const auto& f = report.first[i];
        const auto& l = report.last[i];
        fmt::print("{:<10} {:>10} {:>10} {:>10}   {:>10} {:>10} {:>10}\n", f.level, Kilobytes(f.atStart),
                   Kilobytes(f.atEnd), Kilobytes(f.leftOver), Kilobytes(l.atStart), Kilobytes(l.atEnd),
                   Kilobytes(l.leftOver));
    }
    fmt::print("\nheap in use: {} KB before the first world, {} KB after the last\n",
               Kilobytes(report.heapBefore), Kilobytes(report.heapAfter));
    return 0;
}

class SoakCommand : public LabCommand {
public:
    SoakCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("soak", "Let the bot play every shipped level many times with the "
                                                "board's checks at every frame, and stop at the first breach "
                                                "with its level, seed and frame and a replay of it (exit 4)"),
                     context) {
        CLI::App* soak = command;
        soak->add_option("LEVEL", levels_,
                         kLevelHelp + "; several may be given (default: every shipped level)");
        soak->add_option("--plays", options_.plays,
                         "Plays in all, spread evenly over the levels; play i of a level uses seed S + i")
            ->capture_default_str()
            ->check(WholeNumber(1, 100'000'000));
        soak->add_option("--jobs", options_.jobs, "Threads (default: one per core this process may run on)")
            ->check(WholeNumber(1, 1024));
        soak->add_option("--seed", options_.seed, "Seed of the first play")->capture_default_str();
        soak->add_option("--temperature", options_.temperature,
                         "The bot's temperature, as for play; above 0 the plays of a level go different ways")
            ->capture_default_str()
            ->check(CLI::Range(0.0, 1e6));
        soak->add_option("--replay", replay_, "Where the replay of a breach is written")
            ->capture_default_str();
    }

    int Run(const Engine::Content* content) override {
        // Written only at a breach, which may come after hours: checked first all the same.
        if (!CanWrite(replay_, "--replay"))
            return kUsage;
        // levels_ is copied into the parameter here, so the move inside RunSoak leaves the member
        // intact.
        return RunSoak(*content, context.data, levels_, options_, replay_, context.quiet);
    }

private:
    std::vector<std::string> levels_;
    Lab::SoakOptions options_;
    // A relative default, so without --replay the file goes to the working directory.
    std::filesystem::path replay_ = "soak-breach.replay";
};

} // namespace

// Kept on the heap because the options refer to the command's members, which must not move before
// parsing ends.
std::unique_ptr<LabCommand> AddSoak(CLI::App& app, LabContext& context) {
    return std::make_unique<SoakCommand>(app, context);
}

} // namespace Zelk::LabCommands
