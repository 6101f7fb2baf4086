// libFuzzer target for the power-up mix table (config/mixes.json): any bytes give a table or error lines
// naming the file, never a crash; a broken file leaves the table it was read into as it was, and a clean
// one names only catalogue chips and operations power-ups offer.
//
//   scripts/fuzz builds and runs it over the shipped file.
#include "TableFuzzing.h"
#include "session/MatchingConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& chips = ZelkFuzz::ShippedChipNames();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zelk::MatchingConfig into;
    std::vector<std::string> errors;
    Zelk::MatchingConfig::ParseMixes(text, "fuzz.json", chips, into, errors);
    ZelkFuzz::EveryLineNames(errors, "fuzz.json");
    if (!errors.empty()) {
        if (!into.mixes.empty())
            std::abort();
        return 0;
    }
    const auto known = [&](const std::string& chip) {
        return std::find(chips.begin(), chips.end(), chip) != chips.end();
    };
    for (const Zelk::Mix& mix : into.mixes) {
        if (!known(mix.pair.a) || !known(mix.pair.b))
            std::abort();
        if (!Zelk::Mix::FindOperation(mix.function))
            std::abort();
    }
    return 0;
}
