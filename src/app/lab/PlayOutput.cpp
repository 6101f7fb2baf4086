/*
 * Covers both ends of a play run's output. PrepareOutput runs before the plays, testing the paths
 * and loading the baseline into the same PlayOutput that Report later reads. Report writes the
 * page, prints JSON or a table, and leaves the exit code to Unfinished, which the shard path also
 * calls directly.
 */
#include "app/lab/PlayOutput.h"

#include "app/lab/LabCommand.h"
#include "engine/TextFile.h"
#include "lab/Bot.h"
#include "lab/PlaytestReport.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

int Unfinished(const std::vector<Lab::LevelPlays>& results, const Lab::PlaytestOptions& options) {
    for (const Lab::LevelPlays& level : results)
        for (const Lab::PlayResult& play : level.plays)
            if (!play.finished) {
                // A play's seed is the first seed plus its index: with --seed 100, play 7 ran on
                // 107. The record command takes that sum, not the index.
                const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(play.play);
                fmt::print(
                    stderr,
                    "zelk-lab: level {}, seed {}: the play did not end within {} frames; `zelk-lab record "
                    "{} --seed {} --out FILE` keeps it for a closer look\n",
                    level.level.name, seed, Lab::Bot::kMaxFrames, level.level.name, seed);
                return 3;
            }
    return 0;
}

bool PrepareOutput(PlayOutput& output) {
    if (!output.report.empty() && !CanWrite(output.report, "--report"))
        return false;
    // "-" means standard output, so there is no file to test.
    if (!output.shardOut.empty() && output.shardOut != "-" && !CanWrite(output.shardOut, "--out"))
        return false;
    if (output.baselineFile.empty())
        return true;
    const std::optional<std::string> text = Engine::ReadTextFile(output.baselineFile);
    if (!text) {
        fmt::print(stderr, "zelk-lab: --baseline {}: cannot be read\n", output.baselineFile.generic_string());
        return false;
    }
    try {
        // Parsed once and kept, so a malformed baseline stops the run here and Report need not
        // open the file again.
        output.baseline = Lab::PlaytestBaseline::FromJson(*text, output.baselineFile.generic_string());
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: --baseline: {}\n", e.what());
        return false;
    }
    return true;
}

int Report(const std::vector<Lab::LevelPlays>& results, const Lab::PlaytestOptions& options,
           const nlohmann::ordered_json& profile, const PlayOutput& output) {
    if (!output.report.empty()) {
        // A null pointer tells the page that there is no earlier run to compare with.
        const std::string page = Lab::PlaytestReport::Html(results, options, output.run,
                                                           output.baseline ? &*output.baseline : nullptr);
        // The page comes before the printed report, so when it cannot be written nothing reaches
        // standard output.
        if (!WriteFile(output.report, page))
            return 1;
        if (!output.quiet)
            fmt::print(stderr, "the report is in {}\n", output.report.generic_string());
    }
    if (output.json) {
        // The starting profile is added only to the JSON; the table is built without it.
        nlohmann::ordered_json report = Lab::Playtest::Json(results, options, output.timing, output.run);
        report["profile"] = profile;
        fmt::print("{}\n", report.dump(2));
    } else
        fmt::print("{}", Lab::Playtest::Table(results, options, output.timing));
    // Checked last, so the results are out even when a play did not end.
    return Unfinished(results, options);
}

} // namespace Zelk::LabCommands
