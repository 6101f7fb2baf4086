#pragma once

#include "platform/sdl/SoundBook.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zelk::Sdl {

// Makes the samples of a recipe: mono floats in −1 … 1 at the given rate. The same recipe and name give
// the same samples on every run (the noise is seeded by the name).
class Synth {
public:
    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate, std::string_view name);
    // A 16-bit mono WAV file of the samples, for the mixer to load and convert to the device's format.
    static std::vector<std::uint8_t> Wav(const std::vector<float>& samples, int sampleRate);
};

} // namespace Zelk::Sdl
