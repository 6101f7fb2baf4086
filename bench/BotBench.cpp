// Whole bot plays, alone and on every core.
#include "BenchLevels.h"
#include "lab/Bot.h"
#include "lab/Playtest.h"

#include <benchmark/benchmark.h>
#include <thread>

namespace Zelk::Bench {
namespace {

void BM_BotPlay(benchmark::State& state) {
    const Lab::LabLevel level = OpenLevel(9, 30);
    std::uint64_t seed = 1;
    double frames = 0;
    for (auto _ : state) {
        // Checked as `zelk-lab play` checks its plays.
        const Lab::PlayResult result =
            Lab::Bot::PlayOnce(Content(), level, seed++, 0, {}, Lab::PlaytestOptions{}.checks);
        frames += static_cast<double>(result.frames);
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["frames/play"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BotPlay)->Unit(benchmark::kMillisecond);

// The same plays, eight for every core, on `jobs` threads: the rate on all cores over the rate on one is
// how well the play test scales.
void BM_Playtest(benchmark::State& state) {
    const Lab::LabLevel level = OpenLevel(9, 30);
    Lab::PlaytestOptions options;
    options.jobs = static_cast<int>(state.range(0));
    options.plays = 8 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        const auto results = Lab::Playtest::Run(Content(), {level}, options);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * options.plays);
}
BENCHMARK(BM_Playtest)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace
} // namespace Zelk::Bench
