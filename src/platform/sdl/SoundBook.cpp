/*
 * Turns the text of a recipe file into checked SoundRecipe values, and answers lookups of clips by
 * name and of frequencies by note name. Parse hands each entry of clips to a RecipeReader, which
 * fills a recipe field by field and calls itself for the layers. A value that fails its check
 * leaves the default in place and adds a line to the one shared ContentProblems, so a single run
 * can report many mistakes. Parse throws only after everything has been read, so callers never
 * receive a recipe with a reported problem.
 */
#include "platform/sdl/SoundBook.h"

#include "engine/ContentProblems.h"
#include "engine/JsonValues.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <set>
#include <sstream>

namespace Zelk::Sdl {

using nlohmann::json;

// Notes take the place of length when both are given. With delay 0.5, four notes and beat 0.2 the
// recipe's own sound ends at 0.5 + 0.8 = 1.3 seconds; attack, decay and release add nothing to it.
float SoundRecipe::Duration() const {
    // A recipe with layers and no notes only holds its layers.
    float end = delay + (!notes.empty()   ? beat * static_cast<float>(notes.size())
                         : layers.empty() ? length
                                          : 0);
    // A layer's own delay counts from this recipe's delay: with 0.5 here, a layer of delay 1 and
    // length 0.5 ends at 2.0. The longest ending wins, since layers sound together.
    for (const SoundRecipe& layer : layers)
        end = std::max(end, delay + layer.Duration());
    return end;
}

// Accepts a capital letter from A to G, an optional # or b, and one octave digit from 0 to 8. The
// rest sign "-" is not a note and gives none, so callers test for it themselves.
std::optional<float> SoundBook::NoteFrequency(std::string_view note) {
    if (note.size() < 2 || note.size() > 3)
        return std::nullopt;
    static constexpr std::string_view kLetters = "CDEFGAB";
    static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    const std::size_t letter = kLetters.find(note[0]);
    if (letter == std::string_view::npos)
        return std::nullopt;
    int semitone = kSemitones[letter];
    std::size_t i = 1;
    if (note[i] == '#' || note[i] == 'b') {
        semitone += note[i] == '#' ? 1 : -1;
        ++i;
    }
    // The digit must be the last character, which refuses "C55". The size test has to come first:
    // for "C#" i is already 2, the end of the text, and note[i] must not be read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8')
        return std::nullopt;
    const int octave = note[i] - '0';
    // Octaves start at C and A lies 9 semitones above it, hence the - 9. "C5" gives 12 + 0 - 9 =
    // 3, about 523.25 Hz; "Bb3" gives -12 + 10 - 9 = -11, about 233.08 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

namespace {

// Reads recipes for one file and gathers what is wrong with them. It keeps references to the file
// name and the problem list, so both must outlive it.
class RecipeReader {
public:
    RecipeReader(const std::string& file, Engine::ContentProblems& problems)
        : file_(file), problems_(problems) {}

    // Always returns a recipe, with defaults wherever a field was absent or refused; whether it
    // may be used shows only in the problem list. The text in where grows with each level, as in
    // "clip hit layer #2", so a message names the exact layer.
    SoundRecipe Read(const json& entry, const std::string& where, int depth) {
        SoundRecipe r;
        if (!entry.is_object()) {
            Problem(where, "", fmt::format("expected a recipe object, got {}", Engine::DescribeJson(entry)));
            return r;
        }
        static const std::set<std::string> kKeys{"wave",    "pitch",  "length", "attack", "decay",  "sustain",
                                                 "release", "volume", "noise",  "duty",   "delay",  "vibrato",
                                                 "notes",   "beat",   "echo",   "layers", "comment"};
        // An unknown field is reported but does not stop the reading. The field "comment" is
        // allowed and its value is never looked at.
        for (const auto& [key, value] : entry.items())
            if (!kKeys.contains(key))
                Problem(where, "", fmt::format("unknown field '{}'", key));

        if (const auto w = entry.find("wave"); w != entry.end()) {
            static const std::map<std::string, SoundRecipe::Wave> kWaves{
                {"sine", SoundRecipe::Wave::Sine},
                {"square", SoundRecipe::Wave::Square},
                {"triangle", SoundRecipe::Wave::Triangle},
                {"saw", SoundRecipe::Wave::Saw},
                {"noise", SoundRecipe::Wave::Noise}};
            // The type is tested before get, which throws on a value that is not a string and
            // would end the reading at the first mistake.
            const auto found = w->is_string() ? kWaves.find(w->get<std::string>()) : kWaves.end();
            if (found == kWaves.end())
                Problem(where, "wave",
                        fmt::format("expected sine, square, triangle, saw or noise, got {}",
                                    Engine::DescribeJson(*w)));
            else
                r.wave = found->second;
        }
        if (const auto p = entry.find("pitch"); p != entry.end()) {
            float a = 0;
            float b = 0;
            // Two numbers make a sweep and a single one sets both ends, so the tone holds its
            // pitch. The lower limit also keeps both ends above zero, without which an exponential
            // sweep has no defined ratio.
            if (p->is_array() && p->size() == 2 && Engine::JsonTo((*p)[0], a).empty() &&
                Engine::JsonTo((*p)[1], b).empty() && a >= 20 && b >= 20 && a <= 20000 && b <= 20000) {
                r.from = a;
                r.to = b;
            } else if (Engine::JsonTo(*p, a).empty() && a >= 20 && a <= 20000) {
                r.from = r.to = a;
            } else {
                Problem(where, "pitch",
                        fmt::format("expected Hz (20 … 20000) or [from, to] in Hz, got {}",
                                    Engine::DescribeJson(*p)));
            }
        }
        // A field that is missing keeps the default from SoundRecipe, and both limits are
        // themselves allowed.
        Number(entry, where, "length", r.length, 0.001f, 30);
        Number(entry, where, "attack", r.attack, 0, 10);
        Number(entry, where, "decay", r.decay, 0, 10);
        Number(entry, where, "sustain", r.sustain, 0, 1);
        Number(entry, where, "release", r.release, 0, 10);
        Number(entry, where, "volume", r.volume, 0, 1);
        Number(entry, where, "noise", r.noise, 0, 1);
        Number(entry, where, "duty", r.duty, 0.01f, 0.99f);
        Number(entry, where, "delay", r.delay, 0, 30);
        Number(entry, where, "beat", r.beat, 0.01f, 5);
        Pair(entry, where, "vibrato", r.vibratoRate, r.vibratoDepth, 0, 40, 0, 12);
        Pair(entry, where, "echo", r.echoDelay, r.echoFeedback, 0.01f, 2, 0, 0.9f);
        if (const auto n = entry.find("notes"); n != entry.end()) {
            if (!n->is_array() || n->empty() || n->size() > 512) {
                Problem(where, "notes",
                        "expected a list of 1 … 512 note names such as \"C5\", \"F#4\" or \"-\"");
            } else {
                for (std::size_t i = 0; i < n->size(); ++i) {
                    const json& note = (*n)[i];
                    // A bad entry is skipped and the loop goes on, so each one is reported under
                    // its index in the file. Rests are stored like notes because Duration counts
                    // entries to find the length.
                    if (!note.is_string() || (note.get<std::string>() != "-" &&
                                              !SoundBook::NoteFrequency(note.get<std::string>()))) {
                        Problem(
                            where, fmt::format("notes[{}]", i),
                            fmt::format("expected a note such as \"C5\", \"F#4\", \"Bb3\" or \"-\", got {}",
                                        Engine::DescribeJson(note)));
                        continue;
                    }
                    r.notes.push_back(note.get<std::string>());
                }
            }
        }
        if (const auto l = entry.find("layers"); l != entry.end()) {
            // A clip is read at depth 0, its layers at 1 and their layers at 2, where a further
            // "layers" field is refused. This is what bounds the recursion.
            if (depth >= 2 || !l->is_array() || l->empty() || l->size() > 16) {
                Problem(where, "layers",
                        depth >= 2 ? "layers nest at most two deep" : "expected a list of 1 … 16 recipes");
            } else {
                for (std::size_t i = 0; i < l->size(); ++i)
                    r.layers.push_back(Read((*l)[i], fmt::format("{} layer #{}", where, i + 1), depth + 1));
            }
        }
        // This must follow the notes and layers, which decide the duration. The limit on the count
        // of notes does not cover it: 512 notes at the default beat of 0.2 would last 102.4
        // seconds.
        if (r.Duration() > 60)
            Problem(where, "", "the clip lasts over 60 seconds");
        return r;
    }

private:
    void Problem(const std::string& where, const std::string& field, const std::string& what) {
        problems_.Add(field.empty() ? fmt::format("{}: {}: {}", file_, where, what)
                                    : fmt::format("{}: {}: field {}: {}", file_, where, field, what));
    }

    void Number(const json& entry, const std::string& where, const char* field, float& out, float lo,
                float hi) {
        const auto v = entry.find(field);
        if (v == entry.end())
            return;
        float value = 0;
        const std::string error = Engine::JsonTo(*v, value);
        if (!error.empty() || value < lo || value > hi)
            Problem(
                where, field,
                fmt::format("expected a number from {} to {}{}", lo, hi, error.empty() ? "" : ", " + error));
        else
            out = value;
    }

    // Takes both numbers or neither, so one bad half never leaves a new value paired with a
    // default.
    void Pair(const json& entry, const std::string& where, const char* field, float& a, float& b, float aLo,
              float aHi, float bLo, float bHi) {
        const auto v = entry.find(field);
        if (v == entry.end())
            return;
        float x = 0;
        float y = 0;
        if (v->is_array() && v->size() == 2 && Engine::JsonTo((*v)[0], x).empty() &&
            Engine::JsonTo((*v)[1], y).empty() && x >= aLo && x <= aHi && y >= bLo && y <= bHi) {
            a = x;
            b = y;
        } else {
            Problem(where, field,
                    fmt::format("expected [{} … {}, {} … {}], got {}", aLo, aHi, bLo, bHi,
                                Engine::DescribeJson(*v)));
        }
    }

    const std::string& file_;
    Engine::ContentProblems& problems_;
};

} // namespace

SoundBook SoundBook::Parse(std::string_view text, const std::string& file) {
    Engine::ContentProblems problems;
    SoundBook book;
    const std::optional<json> parsed = Engine::ParseContentJson(file, text, problems);
    if (parsed && !parsed->is_object())
        problems.Add(fmt::format("{}: expected an object with sampleRate and clips, got {}", file,
                                 Engine::DescribeJson(*parsed)));
    if (parsed && parsed->is_object()) {
        const json& root = *parsed;
        for (const auto& [key, value] : root.items())
            if (key != "sampleRate" && key != "clips" && key != "comment")
                problems.Add(fmt::format("{}: unknown key '{}'", file, key));
        // The rate is optional and stays at the book's default when absent, whereas a missing
        // clips object is a problem.
        if (const auto s = root.find("sampleRate"); s != root.end()) {
            int rate = 0;
            if (!Engine::JsonTo(*s, rate).empty() || rate < 8000 || rate > 96000)
                problems.Add(
                    fmt::format("{}: field sampleRate: expected a whole number from 8000 to 96000", file));
            else
                book.sampleRate = rate;
        }
        const auto c = root.find("clips");
        if (c == root.end() || !c->is_object()) {
            problems.Add(fmt::format("{}: field clips: expected an object of recipes by clip name", file));
        } else {
            RecipeReader reader(file, problems);
            for (const auto& [name, entry] : c->items())
                book.clips[name] = reader.Read(entry, "clip " + name, 0);
        }
    }
    problems.ThrowIfAny("the sound recipes cannot be read");
    return book;
}

// Gives null for an unknown name. The pointer leads into the book's own map, so it must not
// outlive the book or the entry.
const SoundRecipe* SoundBook::Find(std::string_view name) const {
    const auto found = clips.find(name);
    return found == clips.end() ? nullptr : &found->second;
}

} // namespace Zelk::Sdl
