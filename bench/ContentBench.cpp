// What reading content JSON costs as a file grows: the one reading every content file goes through stays
// linear in the file's length (a clip list of 400 k events costs twice what 200 k do).
#include "engine/ContentProblems.h"
#include "engine/JsonValues.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A clip list of one clip whose curve has `events` keys, as an author's export may write it.
std::string ClipList(std::int64_t events) {
    std::string text = R"([{"name": "Long", "length": 1, "scale": [)";
    for (std::int64_t i = 0; i < events; ++i)
        text += (i ? ", " : "") + std::string(R"({"t": 0.5, "v": [1, 1]})");
    return text + "]}]";
}

void ReadContentJson(benchmark::State& state) {
    const std::string text = ClipList(state.range(0));
    for (auto _ : state) {
        Engine::ContentProblems problems;
        benchmark::DoNotOptimize(Engine::ParseContentJson("clips.json", text, problems));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadContentJson)
    ->RangeMultiplier(2)
    ->Range(50'000, 400'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
