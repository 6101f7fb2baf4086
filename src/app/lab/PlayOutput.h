#pragma once

#include "lab/Playtest.h"
#include "lab/PlaytestBaseline.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace Zelk::LabCommands {

// What play and merge print, and where.
struct PlayOutput {
    bool json = false;
    bool timing = true;                            // the wall-clock figures
    std::filesystem::path shardOut;                // play: the shard file (--out)
    std::filesystem::path report;                  // the designers' page (--report)
    Lab::ReportRun run;                            // what the page says it measured
    std::filesystem::path baselineFile;            // --baseline: an earlier run's JSON report
    std::optional<Lab::PlaytestBaseline> baseline; // read from it, before the plays
    bool quiet = false;                            // no word of the files written
};

// --report, --out and --baseline looked at before any play: the files can be written, the earlier report
// reads. False, with the message, otherwise.
bool PrepareOutput(PlayOutput& output);

// Exit 3 naming the first play that did not end.
int Unfinished(const std::vector<Lab::LevelPlays>& results, const Lab::PlaytestOptions& options);

// The report of a play run, as a table or JSON, and the designers' page when asked; the exit code.
int Report(const std::vector<Lab::LevelPlays>& results, const Lab::PlaytestOptions& options,
           const nlohmann::ordered_json& profile, const PlayOutput& output);

} // namespace Zelk::LabCommands
