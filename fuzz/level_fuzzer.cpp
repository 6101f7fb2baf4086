// libFuzzer target for the level file reader: any bytes must give either a profile or error lines, never a
// crash, and a profile the reader accepts must build a Field.
//
//   clang++-14 -std=c++20 -fsanitize=fuzzer,address,undefined -Isrc fuzz/level_fuzzer.cpp \
//       build/asan/src/libzelk_game.a build/asan/src/libzelk_engine.a -lfmt -lspdlog -o level_fuzzer
//   ./level_fuzzer data/levels
#include "core/Field.h"
#include "core/LevelFile.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The field draws its colours from the thread's world; one for the whole run is enough.
    static Engine::World world;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::LevelFile::Result result = Zelk::LevelFile::Parse(text, "fuzz.json", 1);
    if (result.profile.has_value() == !result.errors.empty())
        std::abort(); // a profile comes exactly when nothing is wrong
    for (const std::string& line : result.errors)
        if (line.rfind("fuzz.json: level 1: ", 0) != 0)
            std::abort();
    if (result.profile) {
        const Zelk::LevelProfile& p = *result.profile;
        if (p.width < 1 || p.width > Zelk::LevelProfile::maxSize || p.height < 1 ||
            p.height > Zelk::LevelProfile::maxSize || p.slots->empty())
            std::abort();
        const Zelk::Field field(p.GetClone());
        for (const auto& [position, slot] : field.slots)
            if (!position.IsItHit(0, 0, p.width - 1, p.height - 1))
                std::abort();
    }
    return 0;
}
