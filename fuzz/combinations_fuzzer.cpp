// libFuzzer target for the match-shape table (config/combinations.json): any bytes give a table or error
// lines naming the file, never a crash; a broken file leaves the table it was read into as it was, and a
// clean one names only catalogue chips, sorted by priority.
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
    into.squareCombination = false;
    std::vector<std::string> errors;
    Zelk::MatchingConfig::ParseCombinations(text, "fuzz.json", chips, into, errors);
    ZelkFuzz::EveryLineNames(errors, "fuzz.json");
    if (!errors.empty()) {
        if (into.squareCombination || !into.combinations.empty())
            std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < into.combinations.size(); ++i) {
        const Zelk::Combinations& row = into.combinations[i];
        if (std::find(chips.begin(), chips.end(), row.chip) == chips.end())
            std::abort();
        if (i > 0 && into.combinations[i - 1].priority > row.priority)
            std::abort();
    }
    return 0;
}
