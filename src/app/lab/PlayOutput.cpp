#include "app/lab/PlayOutput.h"

#include "app/lab/LabCommand.h"
#include "lab/Bot.h"
#include "lab/PlaytestReport.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

int Unfinished(const std::vector<Lab::LevelPlays>& results, const Lab::PlaytestOptions& options) {
    for (const Lab::LevelPlays& level : results)
        for (const Lab::PlayResult& play : level.plays)
            if (!play.finished) {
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

int Report(const std::vector<Lab::LevelPlays>& results, const Lab::PlaytestOptions& options,
           const nlohmann::ordered_json& profile, const PlayOutput& output) {
    if (!output.report.empty()) {
        if (!WriteFile(output.report, Lab::PlaytestReport::Html(results, options, output.run)))
            return 1;
        fmt::print(stderr, "the report is in {}\n", output.report.generic_string());
    }
    if (output.json) {
        nlohmann::ordered_json report = Lab::Playtest::Json(results, options, output.timing, output.run);
        report["profile"] = profile;
        fmt::print("{}\n", report.dump(2));
    } else
        fmt::print("{}", Lab::Playtest::Table(results, options, output.timing));
    return Unfinished(results, options);
}

} // namespace Zelk::LabCommands
