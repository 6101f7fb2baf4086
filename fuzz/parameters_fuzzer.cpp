// libFuzzer target for the tuning file (config/parameters.json): any bytes give values and error lines
// naming the file, never a crash; every value is inside the range play stays sane in, whatever was read,
// and the wheel's sectors can be drawn from.
//
//   scripts/fuzz builds and runs it over the shipped file.
#include "core/ParametersFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Within(double value, Zelk::ParametersFile::Range range) {
    if (!(value >= range.min && value <= range.max))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Zelk::ParametersFile;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParametersFile::Result result = ParametersFile::Parse(text, "fuzz.json");
    for (const std::string& line : result.errors)
        if (line.rfind("fuzz.json: ", 0) != 0)
            std::abort();
    const Zelk::GameParameters& p = result.values;
    Within(p.chip_acceleration, ParametersFile::chipAcceleration);
    Within(p.chip_max_velocity, ParametersFile::chipMaxVelocity);
    Within(p.swap_duration, ParametersFile::swapDuration);
    Within(p.slot_offset, ParametersFile::slotOffset);
    // Tuning read without errors has no wheel, or eight sectors or more whose first eight weights make a
    // positive 32-bit total for the draw, each item a piece the wheel can split at its colon.
    const auto& wheel = p.spinWheelRewards;
    if (!result.errors.empty() || wheel.empty())
        return 0;
    if (wheel.size() < Zelk::GameParameters::wheelSectors)
        std::abort();
    std::int64_t total = 0;
    for (std::size_t i = 0; i < Zelk::GameParameters::wheelSectors; ++i) {
        if (wheel[i].probability < 0)
            std::abort();
        total += wheel[i].probability;
        for (const std::string& piece : wheel[i].items)
            if (piece.find(':') == std::string::npos || piece.find(':') == 0)
                std::abort();
    }
    if (total <= 0 || total > INT32_MAX)
        std::abort();
    return 0;
}
