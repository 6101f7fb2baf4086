/*
 * Turns a sound recipe into float samples in memory and packs samples into WAV bytes. Render seeds
 * one noise generator and passes it by reference through RenderInto, which calls itself for
 * layers, and Tone, so the result depends on the order in which tones are drawn. Each recipe
 * builds its tones in a buffer of its own, echoes that buffer, then adds it to the shared output.
 * Levelling comes last, over the finished mix.
 */
#include "platform/sdl/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zelk::Sdl {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

class Noise {
public:
    explicit Noise(std::string_view name) {
        for (char c : name)
            state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 1099511628211ULL;
        // Xorshift maps zero to zero for ever; setting the lowest bit rules that state out.
        state_ |= 1;
    }
    float Next() { // −1 … 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 24 bits give 0 … 16777215, as many as a float holds exactly; divided by 8388608
        // and less 1, that is −1 to just under 1.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 23) - 1;
    }

private:
    std::uint64_t state_ = 1469598103934665603ULL;
};

// The release multiplies the other stages instead of following them, so a short tone still fades
// out. With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and length 1, t = 0.15 gives 0.75 and
// t = 0.9 gives 0.5 × 0.1 / 0.2 = 0.25. A stage of zero length fails its comparison, so its
// division is not reached.
float Envelope(const SoundRecipe& r, float t, float length) {
    if (t < 0 || t >= length)
        return 0;
    float e = 1;
    if (t < r.attack)
        e = t / r.attack;
    else if (t < r.attack + r.decay)
        e = 1 - (1 - r.sustain) * (t - r.attack) / r.decay;
    else
        e = r.sustain;
    const float untilEnd = length - t;
    if (untilEnd < r.release)
        e *= untilEnd / r.release;
    return e;
}

// One tone of the recipe from `from` to `to` Hz, added into `out` at sample `start`.
void Tone(const SoundRecipe& r, float from, float to, float length, int rate, std::size_t start, Noise& noise,
          std::vector<float>& out) {
    const auto count = static_cast<std::size_t>(length * static_cast<float>(rate));
    if (out.size() < start + count)
        out.resize(start + count, 0);
    double phase = 0;
    // Drawn for every wave, even those that ignore it, so adding or removing a tone shifts the
    // noise of the tones after it.
    float held = noise.Next();
    double holdPhase = 0;
    const float ratio = to / from;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Equal times change the pitch by equal ratios: from 400 to 100 Hz, halfway is 400 ×
        // 0.25^0.5 = 200, not 250. This needs a nonzero `from`.
        float f = from * std::pow(ratio, t / length);
        // The depth counts in semitones: 12 swings the pitch between half and double.
        if (r.vibratoRate > 0)
            f *= std::pow(2.0f, r.vibratoDepth / 12.0f * std::sin(kTau * r.vibratoRate * t));
        // Summed step by step because f changes with each sample; f × t would make the phase jump.
        phase += f / static_cast<float>(rate);
        phase -= std::floor(phase);
        const auto p = static_cast<float>(phase);
        float s = 0;
        switch (r.wave) {
        case SoundRecipe::Wave::Sine:
            s = std::sin(kTau * p);
            break;
        case SoundRecipe::Wave::Square:
            s = p < r.duty ? 1.0f : -1.0f;
            break;
        case SoundRecipe::Wave::Triangle:
            s = 4 * std::abs(p - 0.5f) - 1;
            break;
        case SoundRecipe::Wave::Saw:
            s = 2 * p - 1;
            break;
        case SoundRecipe::Wave::Noise:
            // Noise that holds each value for one period: its pitch is the sweep's, so a falling
            // sweep crumbles like breaking stone.
            holdPhase += f / static_cast<float>(rate);
            if (holdPhase >= 1) {
                holdPhase -= std::floor(holdPhase);
                held = noise.Next();
            }
            s = held;
            break;
        }
        if (r.noise > 0)
            s = s * (1 - r.noise) + noise.Next() * r.noise;
        out[start + i] += s * Envelope(r, t, length) * r.volume;
    }
}

void RenderInto(const SoundRecipe& r, int rate, float offset, Noise& noise, std::vector<float>& out) {
    const float begin = offset + r.delay;
    std::vector<float> own;
    if (!r.notes.empty()) {
        for (std::size_t i = 0; i < r.notes.size(); ++i) {
            const auto f = SoundBook::NoteFrequency(r.notes[i]);
            if (!f)
                continue;                     // a rest
            const float bend = r.to / r.from; // a sweep bends every note by the same interval
            Tone(r, *f, *f * bend, r.beat, rate,
                 static_cast<std::size_t>(static_cast<float>(i) * r.beat * static_cast<float>(rate)), noise,
                 own);
        }
        // Rests at the end write no samples, so the buffer is filled out to the full number of
        // beats.
        own.resize(std::max(own.size(), static_cast<std::size_t>(r.beat * static_cast<float>(r.notes.size()) *
                                                                 static_cast<float>(rate))),
                   0);
    } else if (r.layers.empty()) { // a recipe with layers only holds them
        Tone(r, r.from, r.to, r.length, rate, 0, noise, own);
    }
    if (r.echoDelay > 0 && r.echoFeedback > 0) {
        const auto d = static_cast<std::size_t>(r.echoDelay * static_cast<float>(rate));
        // Reads samples that already hold echo, so feedback 0.5 repeats at 0.5, 0.25, 0.125. The
        // buffer does not grow, so the echo ends with it.
        for (std::size_t i = d; i < own.size(); ++i)
            own[i] += own[i - d] * r.echoFeedback;
    }
    const auto at = static_cast<std::size_t>(begin * static_cast<float>(rate));
    if (out.size() < at + own.size())
        out.resize(at + own.size(), 0);
    for (std::size_t i = 0; i < own.size(); ++i)
        out[at + i] += own[i];
    for (const SoundRecipe& layer : r.layers)
        RenderInto(layer, rate, begin, noise, out);
}

} // namespace

std::vector<float> Synth::Render(const SoundRecipe& recipe, int sampleRate, std::string_view name) {
    Noise noise(name);
    std::vector<float> out;
    RenderInto(recipe, sampleRate, 0, noise, out);
    // Layers can add up past full scale; a soft knee keeps the peaks round instead of clipping them.
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    // The curve bends the whole sound or none of it: once a peak of 1.5 becomes about 0.905, a
    // sample of 0.5 becomes about 0.462 too.
    if (peak > 0.95f)
        for (float& s : out)
            s = std::tanh(s);
    return out;
}

std::vector<std::uint8_t> Synth::Wav(const std::vector<float>& samples, int sampleRate) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The calls below write exactly 44 header bytes, and both lambdas store by index without
    // growing the buffer.
    std::vector<std::uint8_t> out(44 + bytes);
    std::size_t at = 0;
    // Low byte first, as RIFF wants, whatever the machine's own order.
    auto put = [&](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char(&t)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<std::uint8_t>(t[i]);
    };
    tag("RIFF");
    // Counts what follows this field: the whole file less its first 8 bytes.
    put(36 + bytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(bytes, 4);
    for (float s : samples) {
        // Clamping before the cast keeps the value within ±32767, which 16 bits can hold.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put(static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

} // namespace Zelk::Sdl
