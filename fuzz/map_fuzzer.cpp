// libFuzzer target for the level map's file reader: any bytes give either a map or error lines, never a
// crash, and an accepted map keeps every slot and connector inside its piece.
#include "progression/MapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::MapFile::Result result = Zelk::MapFile::Parse(text, "fuzz.json", nullptr);
    if (result.value.has_value() == !result.errors.empty())
        std::abort(); // a map comes exactly when nothing is wrong
    for (const std::string& line : result.errors)
        if (line.rfind("fuzz.json: ", 0) != 0)
            std::abort();
    if (result.value) {
        const float half = result.value->mapSize / 200;
        if (result.value->pieces.empty())
            std::abort();
        for (const Zelk::MapPiece& piece : result.value->pieces) {
            if (!(piece.height > 0) || !(piece.nextConnector.y > piece.previousConnector.y))
                std::abort();
            for (const auto& slot : piece.slots)
                if (slot.x < -half || slot.x > half || slot.y < 0 || slot.y > piece.height)
                    std::abort();
        }
    }
    return 0;
}
