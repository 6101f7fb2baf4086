/*
 * Runs the bot over every pair of level and play index on a pool of threads, then turns the
 * results into figures, a JSON report or a text table. Run sizes all result slots first and lets
 * the workers draw task numbers from one atomic counter, so each result lands in a place fixed by
 * its index. Json and Table both go through Summarise, which keeps their figures in agreement.
 */
#include "lab/Playtest.h"

#include "core/Limitation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace Zelk::Lab {

// The kind of limit is settled before the early return, so a level without plays still gets the
// right unit in the reports. That return also guards the calls to front() and the divisions by the
// number of plays below.
LevelSummary Playtest::Summarise(const LevelPlays& level) {
    LevelSummary s;
    s.plays = static_cast<int>(level.plays.size());
    s.time = level.level.profile && level.level.profile->limitation == Limitation::Time;
    if (s.plays == 0)
        return s;
    // The extremes start from a real play: starting from 0, a lowest score of 500 would be
    // reported as 0.
    s.scoreMin = level.plays.front().score;
    s.scoreMax = level.plays.front().score;
    double sum = 0, left = 0, leftAtWin = 0, swaps = 0, seconds = 0;
    for (const PlayResult& p : level.plays) {
        const bool won = p.won && p.finished;
        s.wins += won ? 1 : 0;
        s.threeStarWins += won && p.stars == 3 ? 1 : 0;
        if (won)
            leftAtWin += s.time ? static_cast<double>(p.timeAtWin) : p.movesAtWin;
        s.unfinished += p.finished ? 0 : 1;
        sum += p.score;
        s.scoreMin = std::min(s.scoreMin, p.score);
        s.scoreMax = std::max(s.scoreMax, p.score);
        // Stars are counted for every play, won or not, so the four counts add up to `plays`. The
        // clamp keeps the index inside the array of four.
        s.stars[static_cast<std::size_t>(std::clamp(p.stars, 0, 3))] += 1;
        left += s.time ? static_cast<double>(p.timeLeft) : p.movesLeft;
        swaps += p.swaps;
        seconds += p.seconds;
    }
    const double n = s.plays;
    s.scoreMean = sum / n;
    // The spread needs the finished mean, hence a second pass. It divides by n, not n − 1: scores
    // 100 and 300 have mean 200, squares of 20000 in sum, and a spread of 100; a single play has
    // 0.
    double squares = 0;
    for (const PlayResult& p : level.plays)
        squares += (p.score - s.scoreMean) * (p.score - s.scoreMean);
    s.scoreSpread = std::sqrt(squares / n);
    s.leftMean = left / n;
    // Divided by the wins alone, and 0 when there are none, which would otherwise be a division by
    // zero.
    s.leftAtWinMean = s.wins ? leftAtWin / s.wins : 0;
    s.swapsMean = swaps / n;
    s.msPerPlay = seconds * 1000 / n;
    return s;
}

namespace {

// Figures printed with a fixed number of decimals, so the report reads the same on every machine.
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

} // namespace

int Playtest::Cores() {
#ifdef __linux__
    // When the mask cannot be read, or comes back empty, the thread library's count is used
    // instead; that one may be 0 for unknown, so the result is held to at least 1.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) > 0)
        return CPU_COUNT(&mask);
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<int> Playtest::ShardPlays(const PlaytestOptions& options) {
    std::vector<int> plays;
    // At least 1, because a step of 0 would never end the loop. With 10 plays, shard 2 of 3 starts
    // at 1 and gets 1, 4 and 7; a shard whose start lies past the last play gets none.
    const int shards = std::max(1, options.shards);
    for (int i = std::max(0, options.shard - 1); i < options.plays; i += shards)
        plays.push_back(i);
    return plays;
}

std::vector<LevelPlays> Playtest::Run(const Engine::Content& content, const std::vector<LabLevel>& levels,
                                      const PlaytestOptions& options,
                                      const std::function<void(int, int)>& progress) {
    const std::vector<int> share = ShardPlays(options);
    // Every slot exists before the threads start and the vectors are not resized afterwards, so
    // workers write their results without a lock, each to a different element.
    std::vector<LevelPlays> results;
    for (const LabLevel& level : levels)
        results.push_back({level, std::vector<PlayResult>(share.size())});
    const int perLevel = static_cast<int>(share.size());
    const int total = perLevel * static_cast<int>(levels.size());
    int jobs = options.jobs > 0 ? options.jobs : Cores();
    // No more threads than tasks. The inner max keeps the upper bound at 1 when there is nothing
    // to play, since clamp needs its bounds in order.
    jobs = std::clamp(jobs, 1, std::max(1, total));

    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (;;) {
            const int task = next.fetch_add(1);
            // This test also guards the division below: an empty share makes `total` 0, so no
            // worker gets past here with `perLevel` at 0.
            if (task >= total)
                return;
            // Tasks run level by level: with 4 plays per level, task 9 is slot 1 of level index 2.
            const auto levelIndex = static_cast<std::size_t>(task / perLevel);
            const auto slot = static_cast<std::size_t>(task % perLevel);
            const int play = share[slot];
            try {
                PlayResult& result = results[levelIndex].plays[slot];
                // The seed follows the play's index in the whole run, not its slot in the shard,
                // so a play is the same game however the run is split. The setup is made anew for
                // each play, as its store has a single owner.
                result = Bot::PlayOnce(content, results[levelIndex].level,
                                       options.seed + static_cast<std::uint64_t>(play), options.temperature,
                                       options.setup ? options.setup() : LabSetup{}, options.checks);
                result.play = play;
            } catch (...) {
                // An exception leaving a thread's function would end the process, so the first one
                // is kept for the calling thread. Moving `next` to the end stops the other workers
                // from taking new tasks; the plays they are in run on to their end.
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                failed.store(true);
                next.store(total);
            }
            done.fetch_add(1);
        }
    };

    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i)
        threads.emplace_back(worker);
    if (progress)
        // Redrawn ten times a second, but the end is noticed at once.
        for (int tick = 0; done.load() < total && !failed.load(); ++tick) {
            if (tick % 10 == 0)
                progress(done.load(), total);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    for (std::thread& t : threads)
        t.join();
    // Read without the lock, which is fine only after the joins. The results of the plays that did
    // succeed are dropped.
    if (failure)
        std::rethrow_exception(failure);
    if (progress)
        progress(total, total);
    return results;
}

nlohmann::ordered_json Playtest::Json(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                                      bool timing, const ReportRun& run) {
    nlohmann::ordered_json out;
    out["format"] = kJsonFormat;
    out["version"] = kJsonVersion;
    out["rulesVersion"] = run.rulesVersion;
    if (!run.build.empty())
        out["build"] = run.build;
    if (!run.contentHash.empty())
        out["contentHash"] = run.contentHash;
    // The size of the whole run, while each level's own `plays` counts what was played here: 100
    // plays in 4 shards give 100 here and 25 there.
    out["plays"] = options.plays;
    out["seed"] = options.seed;
    out["temperature"] = options.temperature;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelPlays& level : results) {
        const LevelSummary s = Summarise(level);
        nlohmann::ordered_json j;
        if (level.level.number > 0)
            j["level"] = level.level.number;
        else
            j["level"] = level.level.name;
        j["plays"] = s.plays;
        j["wins"] = s.wins;
        const WinRate rate = s.winRate();
        j["winRate"] = Round(rate.rate, 4);
        j["winInterval"] = {Round(rate.low, 4), Round(rate.high, 4)};
        j["unfinished"] = s.unfinished;
        j["threeStarWins"] = s.threeStarWins;
        j["score"] = {{"mean", Round(s.scoreMean, 2)},
                      {"spread", Round(s.scoreSpread, 2)},
                      {"min", s.scoreMin},
                      {"max", s.scoreMax}};
        j["stars"] = s.stars;
        j[s.time ? "secondsLeft" : "movesLeft"] = Round(s.leftMean, 2);
        j[s.time ? "secondsLeftAtWin" : "movesLeftAtWin"] = Round(s.leftAtWinMean, 2);
        j["swaps"] = Round(s.swapsMean, 2);
        if (timing)
            j["msPerPlay"] = Round(s.msPerPlay, 2);
        if (options.each) {
            nlohmann::ordered_json each = nlohmann::ordered_json::array();
            // The seed written for a play is the one Run gave it, so that play can be repeated
            // alone. Both arms of the conditionals are wrapped as JSON, because bare numbers of
            // different types would be brought to one common type.
            for (const PlayResult& p : level.plays)
                each.push_back(
                    {{"seed", options.seed + static_cast<std::uint64_t>(p.play)},
                     {"finished", p.finished},
                     {"won", p.won && p.finished},
                     {"score", p.score},
                     {"stars", p.stars},
                     {s.time ? "secondsLeft" : "movesLeft",
                      s.time ? nlohmann::ordered_json(p.timeLeft) : nlohmann::ordered_json(p.movesLeft)},
                     {s.time ? "secondsAtWin" : "movesAtWin",
                      s.time ? nlohmann::ordered_json(p.timeAtWin) : nlohmann::ordered_json(p.movesAtWin)},
                     {"scoreAtWin", p.scoreAtWin},
                     {"targetLeft", p.targetLeft},
                     {"scoreShort", p.scoreShort},
                     {"swaps", p.swaps},
                     {"frames", p.frames}});
            j["each"] = std::move(each);
        }
        levels.push_back(std::move(j));
    }
    out["levels"] = std::move(levels);
    return out;
}

std::string Playtest::Table(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                            bool timing) {
    // The max keeps a run of 0 plays from adding −1 as a huge unsigned number.
    std::string out = fmt::format(
        "{} plays per level, seeds {} to {}, temperature {}\n\n", options.plays, options.seed,
        options.seed + static_cast<std::uint64_t>(std::max(0, options.plays - 1)), options.temperature);
    out += fmt::format("{:<10} {:>6} {:>9} {:>9} {:>10} {:>7}  {:<17} {:>10} {:>10} {:>7}{}\n", "level",
                       "plays", "win rate", "95% int.", "score", "spread", "stars 0/1/2/3", "left", "at win",
                       "swaps", timing ? fmt::format(" {:>9}", "ms/play") : "");
    for (const LevelPlays& level : results) {
        const LevelSummary s = Summarise(level);
        std::string name = level.level.number > 0 ? std::to_string(level.level.number) : level.level.name;
        // The tail is kept, to fit the column of 10: "castle-hard-12" becomes "…e-hard-12".
        if (name.size() > 10)
            name = "…" + name.substr(name.size() - 9);
        const std::string stars = fmt::format("{}/{}/{}/{}", s.stars[0], s.stars[1], s.stars[2], s.stars[3]);
        const std::string left = fmt::format("{:.1f} {}", s.leftMean, s.time ? "s" : "mv");
        const std::string atWin = fmt::format("{:.1f} {}", s.leftAtWinMean, s.time ? "s" : "mv");
        const WinRate rate = s.winRate();
        const std::string interval = fmt::format("{:.0f}-{:.0f}%", rate.low * 100, rate.high * 100);
        out +=
            fmt::format("{:<10} {:>6} {:>8.1f}% {:>9} {:>10.1f} {:>7.1f}  {:<17} {:>10} {:>10} {:>7.1f}{}\n",
                        name, s.plays, rate.rate * 100, interval, s.scoreMean, s.scoreSpread, stars, left,
                        atWin, s.swapsMean, timing ? fmt::format(" {:>9.1f}", s.msPerPlay) : "");
        // Unfinished plays are left out of the win rate, so they get a line of their own: with 10
        // of 100 unfinished, the rate above is out of 90.
        if (s.unfinished)
            out += fmt::format("{:<10} {} play{} did not end within {} frames\n", "", s.unfinished,
                               s.unfinished == 1 ? "" : "s", Bot::kMaxFrames);
    }
    return out;
}

} // namespace Zelk::Lab
