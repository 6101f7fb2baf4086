// libFuzzer target for the earlier report the designers' page compares with (--baseline): any bytes give
// either win rates that make sense or one error line that names the file, never a crash.
#include "lab/PlaytestBaseline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Zelk::Lab::PlaytestBaseline baseline = Zelk::Lab::PlaytestBaseline::FromJson(text, "fuzz.json");
        for (const auto& [level, rate] : baseline.levels)
            if (level.empty() || rate.wins < 0 || rate.wins > rate.plays || !(rate.low <= rate.rate) ||
                !(rate.rate <= rate.high) || rate.low < 0 || rate.high > 1)
                std::abort();
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).rfind("fuzz.json: ", 0) != 0)
            std::abort();
    }
    return 0;
}
