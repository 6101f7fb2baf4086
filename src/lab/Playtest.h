#pragma once

#include "core/RulesVersion.h"
#include "lab/Bot.h"
#include "lab/LabLevel.h"
#include "lab/LabWorld.h"
#include "lab/WinRate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk::Lab {

struct PlaytestOptions {
    int plays = 100;
    int jobs = 0; // 0: one thread per core this process may run on (Cores())
    std::uint64_t seed = 1;
    double temperature = 0;
    bool each = false; // the report lists every play's result too
    // Shard `shard` of `shards` (1-based) plays only the plays i with i % shards == shard − 1; the
    // shards of one run together play every play once.
    int shard = 1;
    int shards = 1;
    // Where each play's player starts (called on the worker threads); none: a first start at the default
    // moment.
    std::function<LabSetup()> setup;
    // A play test is a measurement: every still board is checked, the frames between only when asked
    // (the soak checks them all). The checks never change a play, they only stop a breaking one.
    BoardChecks checks = BoardChecks::StillBoards;
};

// Where a run's plays come from: the JSON report and the designers' page carry it, so what is found in a
// mail or a build's artefacts still says what it measured.
struct ReportRun {
    std::string build;                     // the build identity of the zelk-lab that played
    std::string contentHash;               // of the data folder the plays ran on
    std::string data;                      // that folder, as given
    std::string command;                   // the command line that made the page
    std::string date;                      // when it was made, universal time
    int rulesVersion = Zelk::rulesVersion; // the rules of seeded play they were played under
};

// The plays of one level in the order of their index (`PlayResult::play`): all of them, or a shard's.
struct LevelPlays {
    LabLevel level;
    std::vector<PlayResult> plays;
};

// What the plays of one level came to.
struct LevelSummary {
    int plays = 0;
    int wins = 0;       // plays that ended won: one that never ended is never a win
    int unfinished = 0; // plays that did not end within the bot's frame limit
    int threeStarWins = 0;
    double scoreMean = 0;
    double scoreSpread = 0; // standard deviation
    int scoreMin = 0;
    int scoreMax = 0;
    std::array<int, 4> stars{}; // plays with 0, 1, 2, 3 stars
    double leftMean = 0;
    double leftAtWinMean = 0; // over the won plays
    double swapsMean = 0;
    double msPerPlay = 0;
    bool time = false; // what is left is seconds rather than moves

    // The win rate over the plays that ended, with its interval.
    WinRate winRate() const { return WinRate::Of(wins, plays - unfinished); }
};

// The bot plays each level many times, on threads, one world per thread at a time. Results are kept by
// play index, so they do not depend on how many threads ran them.
class Playtest {
public:
    // `progress(done, total)` is called on the calling thread about ten times a second and at the end.
    static std::vector<LevelPlays> Run(const Engine::Content& content, const std::vector<LabLevel>& levels,
                                       const PlaytestOptions& options,
                                       const std::function<void(int done, int total)>& progress = {});

    static LevelSummary Summarise(const LevelPlays& level);

    // The cores this process may run on: its CPU affinity mask, which a Slurm task, a container or taskset
    // narrows, rather than every core of the machine. The default number of threads.
    static int Cores();

    // Which plays of a level of `plays` plays a shard plays, in order.
    static std::vector<int> ShardPlays(const PlaytestOptions& options);

    // The report: per level the win rate, score mean and spread, stars, what was left and the time per
    // play. `timing` false leaves the wall-clock figures out, so equal plays give equal text.
    // It opens with its format, version, the build and content hash of `run` (when given).
    static nlohmann::ordered_json Json(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                                       bool timing = true, const ReportRun& run = {});
    static constexpr const char* kJsonFormat = "zelk-playtest-report";
    static constexpr int kJsonVersion = 1;
    static std::string Table(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                             bool timing = true);
};

} // namespace Zelk::Lab
