// libFuzzer target for the desktop's sound recipes (data/audio.json): any bytes give recipes or one error
// naming the file, never a crash; every short clip that reads is synthesized (at a low rate, so an input
// stays quick) into samples in -1 … 1 and a WAV of them.
//
//   scripts/fuzz builds and runs it over the shipped file.
#include "engine/ContentProblems.h"
#include "platform/sdl/SoundBook.h"
#include "platform/sdl/Synth.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zelk::Sdl::SoundBook book;
    try {
        book = Zelk::Sdl::SoundBook::Parse(text, "fuzz.json");
    } catch (const Engine::ContentError& e) {
        if (std::string(e.what()).find("fuzz.json") == std::string::npos || e.problems().empty())
            std::abort();
        return 0;
    }
    for (const auto& [name, recipe] : book.clips) {
        if (!(recipe.Duration() <= 2))
            continue;
        const std::vector<float> samples = Zelk::Sdl::Synth::Render(recipe, 4000, name);
        for (const float s : samples)
            if (!(std::fabs(s) <= 1))
                std::abort();
        (void)Zelk::Sdl::Synth::Wav(samples, 4000);
    }
    return 0;
}
