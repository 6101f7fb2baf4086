#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk::Sdl {

// How to make one clip: a tone (or a run of notes) with a pitch sweep, an envelope and some noise,
// optionally several such layers mixed. The format is described in docs/audio-recipes.md.
struct SoundRecipe {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    float from = 440; // Hz at the start of each tone
    float to = 440;   // Hz at its end (the sweep is exponential)
    float length = 0.2f;
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.05f;
    float volume = 0.5f;
    float noise = 0; // share of noise mixed into the tone
    float duty = 0.5f;
    float delay = 0; // start within the clip, for layers
    float vibratoRate = 0;
    float vibratoDepth = 0;         // semitones
    std::vector<std::string> notes; // "C5", "F#4", "-" for a rest; each lasts `beat`
    float beat = 0.2f;
    float echoDelay = 0;
    float echoFeedback = 0;
    std::vector<SoundRecipe> layers;

    // Seconds from the clip's start to the end of its last sound (echo tails excluded).
    float Duration() const;
};

// The recipes of data/audio.json, by clip name.
class SoundBook {
public:
    int sampleRate = 44100;
    std::map<std::string, SoundRecipe, std::less<>> clips;

    // Checks a file's text (LoadBook reads it); throws Engine::ContentError listing every problem (file,
    // clip, field).
    static SoundBook Parse(std::string_view text, const std::string& file);

    const SoundRecipe* Find(std::string_view name) const;

    // The pitch of a note name ("A4" = 440 Hz, "C#5", "Bb3"); none for anything else.
    static std::optional<float> NoteFrequency(std::string_view note);
};

} // namespace Zelk::Sdl
