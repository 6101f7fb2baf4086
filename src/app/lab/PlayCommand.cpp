/*
 * Offers the bot's mass play of levels as a subcommand and turns its options into one playtest
 * run. The constructor binds the options to members and to the shared context, Run turns down
 * combinations that do not fit together, and RunPlay does the work. RunPlay settles the starting
 * progress, the levels and the output paths before the long playtest begins. The results then go
 * either into a shard file for a later merge or to Report, and the int passed back up tells how
 * the run ended.
 */
#include "app/lab/LabCommand.h"
#include "app/lab/PlayOutput.h"
#include "app/lab/PlayProgress.h"
#include "core/GameData.h"
#include "engine/Clock.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "engine/Time.h"
#include "lab/LabWorld.h"
#include "lab/PlaytestShards.h"
#include "lab/ProfileReport.h"
#include "lab/Replay.h"
#include "progression/UserProfileUtils.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

using Lab::LabLevel;

// Gives kUsage for a bad moment, level or output option, 1 when the store cannot be used or the
// shard not written, and otherwise what Unfinished or Report returns.
int RunPlay(const Engine::Content& content, const std::filesystem::path& data, std::vector<std::string> specs,
            Lab::PlaytestOptions options, PlayOutput output, const StartingPoint& start) {
    bool ok = true;
    // An empty moment is a valid answer, taken below as "leave the clock alone", so failure has to
    // come back through `ok`.
    const std::optional<Engine::DateTime> now = start.Moment(ok);
    if (!ok)
        return kUsage;
    // Plays run side by side, so each starts from a copy of the stored progress and none writes it back.
    Engine::MemoryStore stored;
    // Without --store the memory store stays empty, and the plays start from whatever progress
    // reads out of an empty store.
    if (!start.store.empty()) {
        if (!StoreFileUsable("--store " + start.store.generic_string(), start.store, true))
            return 1;
        // The SQLite store lives only in this block, so it is gone before the first play starts.
        Engine::SqliteStore file(start.store);
        Lab::StoredProgress::Read(file).WriteInto(stored);
    }
    // Read from the memory copy rather than the file, so that runs with and without --store share
    // one path from here on.
    const Lab::StoredProgress progress = Lab::StoredProgress::Read(stored);
    // Captured by value: every call builds a new MemoryStore and fills it from the lambda's own
    // copy of the progress, so plays on different threads share no store.
    options.setup = [progress, now] {
        Lab::LabSetup setup{now, std::make_unique<Engine::MemoryStore>()};
        progress.WriteInto(*setup.store);
        return setup;
    };
    // `specs` is moved from here and must not be used afterwards.
    std::optional<std::vector<LabLevel>> levels = ResolveAll(std::move(specs));
    if (!levels)
        return kUsage;
    // Where the results go, before the work: a run of hours must not find at its end that it cannot write.
    if (!PrepareOutput(output))
        return kUsage;
    LabLevel::ReadComments(*levels, data);
    // Passed on by std::ref, because a copy of the callable would keep its own `shown_` and
    // `lastPrinted_`. The object must therefore outlive the Run call.
    PlayProgress progressLine(output.quiet);
    const auto results = Lab::Playtest::Run(content, *levels, options, std::ref(progressLine));
    // The profile every play started from.
    Engine::TimeState time;
    Engine::Clock clock(time);
    if (now)
        clock.SetMoment(*now);
    // `stored` can still be read as the starting state after the run, since the plays wrote to
    // their own stores.
    const nlohmann::ordered_json profile = Lab::ProfileReport::Json(
        UserProfileUtils::Read(stored, clock, GameData::Get().parameters.dailyreward_hour).profile, clock);
    // Filled in before the branch below, because both the shard and the report carry the content
    // hash.
    output.run.contentHash = Lab::Replay::ContentHash(data);
    output.run.data = data.generic_string();
    if (!output.shardOut.empty()) {
        const Lab::PlaytestShard shard{output.run.contentHash, options, profile, results, output.run.build};
        const std::string text = shard.ToJson().dump(1) + "\n";
        // Progress and notices go to stderr, so with "-" standard output holds the shard's JSON
        // and nothing else from here.
        if (output.shardOut == "-")
            fmt::print("{}", text);
        else if (!WriteFile(output.shardOut, text))
            return 1;
        // The shard is written first, so even a run with an unfinished play leaves its file behind
        // and reports the problem through the exit code.
        return Unfinished(results, options);
    }
    return Report(results, options, profile, output);
}

class PlayCommand : public LabCommand {
public:
    // CLI11 keeps references to the bound variables and fills them while parsing, so this object
    // and the context must stay alive until then. The defaults shown in the help are the values
    // the members hold at this point.
    PlayCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("play",
                                        "Let the bot play levels many times, on all cores, and report "
                                        "win rate, score, stars, what is left and time per play"),
                     context) {
        CLI::App* play = command;
        play->add_option("LEVEL", levels_,
                         kLevelHelp + "; several may be given (default: every shipped level)");
        play->add_option("--plays", options_.plays, "Plays per level; play i uses seed S + i")
            ->capture_default_str()
            ->check(WholeNumber(1, 1'000'000));
        play->add_option("--jobs", options_.jobs,
                         "Threads (default: one per core this process may run on, as its CPU affinity says: "
                         "taskset, a Slurm task); results do not depend on it")
            ->check(WholeNumber(1, 1024));
        play->add_option("--seed", options_.seed, "Seed of the first play")->capture_default_str();
        play->add_option("--temperature", options_.temperature,
                         "0: always the best-rated move; above 0: a softmax over the ratings, softer as it "
                         "grows")
            ->capture_default_str()
            ->check(CLI::Range(0.0, 1e6));
        play->add_flag("--each", options_.each,
                       "With --json: every play's result too (seed, score, frames, ...)");
        play->add_flag("--check-frames", checkFrames_,
                       "Check the board after every frame as soak does, not only at every still board");
        play->add_flag("--json", output_.json, "Print the report as JSON");
        // The leading "!" makes this a negative flag: giving --no-timing stores false in `timing`,
        // which starts as true.
        play->add_flag("!--no-timing", output_.timing,
                       "Leave the wall-clock figures (ms per play) out, so equal plays print equal text");
        // Kept as text and parsed in Run, which can then print the parser's own reason. With 2/4,
        // K - 1 is 1, so the shard has plays 1, 5, 9 and so on, with seeds S + 1, S + 5, S + 9.
        play->add_option("--shard", shardSpec_,
                         "K/N: play only shard K of N (plays i with i % N = K - 1) and write its results as "
                         "a shard file for merge, instead of the report");
        play->add_option(
            "--out", output_.shardOut,
            "With --shard: the shard file to write (- for standard output); checked before any play");
        // The option itself is kept so that Run can ask whether it was given at all.
        reportOpt_ = play->add_option("--report", output_.report, kReportHelp);
        play->add_option("--baseline", output_.baselineFile,
                         "OLD.json: with --report, compare each level's win rate with an earlier run's JSON "
                         "report (play --json), the change with its interval");
        play->add_option("--now", context.start.now, kNowHelp);
        play->add_option("--store", context.start.store,
                         "An SQLite store every play starts from (read only: the plays run side by side)");
    }

    // The option checks run from cheap to costly: nothing is read or played until the combination
    // makes sense.
    int Run(const Engine::Content* content) override {
        // Without the flag, `checks` keeps the default of PlaytestOptions.
        if (checkFrames_)
            options_.checks = Lab::BoardChecks::EveryFrame;
        if (!shardSpec_.empty()) {
            // One shard holds only part of the plays, so a page made from it would show rates for
            // that part alone.
            if (reportOpt_->count() > 0) {
                fmt::print(stderr, "zelk-lab: --report is for a whole run: merge the shards with --report\n");
                return kUsage;
            }
            std::string why;
            const auto spec = Lab::PlaytestShard::ParseSpec(shardSpec_, why);
            if (!spec) {
                fmt::print(stderr, "zelk-lab: {}\n", why);
                return kUsage;
            }
            if (output_.shardOut.empty()) {
                fmt::print(stderr,
                           "zelk-lab: --shard {} writes a shard file for merge: name it with --out FILE "
                           "(--out - for standard output)\n",
                           shardSpec_);
                return kUsage;
            }
            options_.shard = spec->first;
            options_.shards = spec->second;
        } else if (!output_.shardOut.empty()) {
            fmt::print(stderr, "zelk-lab: --out writes a shard file: give --shard K/N too (--shard 1/1 for a "
                               "whole run in one shard)\n");
            return kUsage;
        }
        // The baseline is used only when Report builds the page; without --report it would be read
        // and then ignored.
        if (!output_.baselineFile.empty() && output_.report.empty()) {
            fmt::print(stderr,
                       "zelk-lab: --baseline compares on the designers' page: give --report FILE.html\n");
            return kUsage;
        }
        // A copy: RunPlay adds the content hash and data folder to its own output and leaves the
        // context as it was.
        output_.run = context.run;
        output_.quiet = context.quiet;
        try {
            return RunPlay(*content, context.data, levels_, options_, output_, context.start);
        } catch (const Lab::BoardBreach& e) {
            // The breach names the level and seed of the play, enough to build the record command.
            // A breach in level 12 at seed 42 with temperature 0.5 suggests `record 12 --seed 42
            // --temperature 0.5`.
            fmt::print(stderr, "zelk-lab: {}\n", e.what());
            fmt::print(
                stderr, "`zelk-lab record {} --seed {}{} --out FILE` keeps the play for a closer look\n",
                e.level, e.seed,
                options_.temperature > 0 ? fmt::format(" --temperature {}", options_.temperature) : "");
            // Its own code, so scripts can tell a broken board rule from an unfinished play (3) or
            // a failed write (1).
            return 4;
        }
    }

private:
    std::vector<std::string> levels_;
    Lab::PlaytestOptions options_;
    bool checkFrames_ = false;
    PlayOutput output_;
    std::string shardSpec_;
    CLI::Option* reportOpt_ = nullptr;
};

} // namespace

// The caller must keep the returned object through parsing and Run, since the options write into
// its members.
std::unique_ptr<LabCommand> AddPlay(CLI::App& app, LabContext& context) {
    return std::make_unique<PlayCommand>(app, context);
}

} // namespace Zelk::LabCommands
