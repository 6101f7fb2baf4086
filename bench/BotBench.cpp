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
        const Lab::PlayResult result = Lab::Bot::PlayOnce(Content(), level, seed++, 0);
        frames += static_cast<double>(result.frames);
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["frames/play"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BotPlay)->Unit(benchmark::kMillisecond);

// Plays per second with `jobs` threads: compare the rate on all cores with the rate on one.
void BM_Playtest(benchmark::State& state) {
    const Lab::LabLevel level = OpenLevel(9, 30);
    Lab::PlaytestOptions options;
    options.jobs = static_cast<int>(state.range(0));
    options.plays = 4 * options.jobs;
    for (auto _ : state) {
        const auto results = Lab::Playtest::Run(Content(), {level}, options);
        benchmark::DoNotOptimize(results.data());
        options.seed += static_cast<std::uint64_t>(options.plays);
    }
    state.SetItemsProcessed(state.iterations() * options.plays);
}
BENCHMARK(BM_Playtest)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace Zelk::Bench
