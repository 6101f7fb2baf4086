// What the readers that grow with their input cost as it grows: each stays linear in its input (twice the
// entries cost twice the time), at the sizes a broken or generated file reaches.
#include "store/StoreConfig.h"
#include "ui/DinaLabel.h"
#include "ui/PhraseDocument.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A store with `items` items, all of them different.
std::string Store(std::int64_t items) {
    std::string text = R"({"items": [)";
    for (std::int64_t i = 0; i < items; ++i)
        text += (i ? ", " : "") + fmt::format(R"({{"id": "item{}", "name": "Item {}"}})", i, i);
    return text + R"(], "iaps": []})";
}

void ReadStore(benchmark::State& state) {
    const std::string text = Store(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Zelk::StoreConfig::Parse(text, "store.json"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadStore)
    ->Arg(18'750)
    ->Arg(37'500)
    ->Arg(75'000)
    ->Arg(150'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A phrase file of `phrases` phrases without their text, one a line: every one of them is a problem with
// its line number.
std::string BadPhrases(std::int64_t phrases) {
    std::string text = "<phrases>\n";
    for (std::int64_t i = 0; i < phrases; ++i)
        text += fmt::format("<phrase key=\"k{}\"/>\n", i);
    return text + "</phrases>\n";
}

void ReadBadPhrases(benchmark::State& state) {
    const std::string text = BadPhrases(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Zelk::PhraseDocument::Parse(text, "English.xml"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadBadPhrases)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A phrase of `count` placeholders {n} and nothing else (300,000 of them are 0.9 MB), filled with a value
// longer than the placeholder, so every filling moves what follows it.
void FillPlaceholders(benchmark::State& state) {
    std::string phrase;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        phrase += "{n}";
    for (auto _ : state) {
        std::string text = phrase;
        Zelk::DinaLabel::ReplaceAll(text, "{n}", "1234");
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FillPlaceholders)
    ->Arg(37'500)
    ->Arg(75'000)
    ->Arg(150'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
