// Whole bot plays, alone and on every core.
#include "BenchLevels.h"
#include "lab/Bot.h"
#include "lab/Playtest.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <thread>
#include <vector>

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

// What the machine itself allows: work of the same shape (eight units for every core, handed out to `jobs`
// threads) with nothing shared at all, each thread stirring a megabyte of its own as a world does. Its ratio
// of all cores over one is the most BM_Playtest's ratio can reach on this machine.
void BM_MachineScaling(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const int units = 8 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::atomic<std::uint64_t> sink{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < jobs; ++t)
            threads.emplace_back([&] {
                std::vector<std::uint32_t> world(std::size_t{1} << 18);
                std::uint64_t x = 88172645463325252ull, sum = 0;
                while (next.fetch_add(1) < units)
                    for (int i = 0; i < (1 << 22); ++i) {
                        x ^= x << 13;
                        x ^= x >> 7;
                        x ^= x << 17;
                        std::uint32_t& cell = world[x & (world.size() - 1)];
                        cell += static_cast<std::uint32_t>(x);
                        sum += cell;
                    }
                sink += sum;
            });
        for (std::thread& thread : threads)
            thread.join();
        benchmark::DoNotOptimize(sink.load());
    }
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_MachineScaling)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace
} // namespace Zelk::Bench
