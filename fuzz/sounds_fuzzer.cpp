// libFuzzer target for the sound table (config/audio.json): any bytes give a table or one error naming
// the file, never a crash.
//
//   scripts/fuzz builds and runs it over the shipped file.
#include "audio/AudioLibrary.h"
#include "engine/ContentProblems.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Zelk::AudioLibrary::Parse(text, "fuzz.json");
    } catch (const Engine::ContentError& e) {
        if (std::string(e.what()).find("fuzz.json") == std::string::npos || e.problems().empty())
            std::abort();
    }
    return 0;
}
