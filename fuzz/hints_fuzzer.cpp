// libFuzzer target for the first-time hints reader: any bytes give either hints or error lines, and
// accepted hints have identifiers a phrase key and the stored profile can hold, each once, at a level.
#include "ui/HintTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::HintTableResult result = Zelk::HintTable::Parse(text, "fuzz.json");
    if (result.value.has_value() == !result.errors.empty())
        std::abort();
    if (!result.value)
        return 0;
    const auto& hints = result.value->hints;
    for (std::size_t i = 0; i < hints.size(); ++i) {
        if (!Zelk::IsHintIdentifier(hints[i].id) || hints[i].level < 1)
            std::abort();
        for (std::size_t j = 0; j < i; ++j)
            if (hints[j].id == hints[i].id)
                std::abort();
    }
    return 0;
}
