// Sound: a recipe for every clip the game plays, recipes that sound as written, strict reading of the
// recipe file, and the mixer behind the engine's audio model (on SDL's dummy driver).
#include "audio/AudioLibrary.h"
#include "engine/ContentProblems.h"
#include "engine/Resources.h"
#include "game/ContentSet.h"
#include "platform/sdl/ContentBook.h"
#include "platform/sdl/MixerBackend.h"
#include "platform/sdl/SoundBook.h"
#include "platform/sdl/Synth.h"

#include <cmath>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Zelk::Sdl;
using ::testing::HasSubstr;

namespace {

// Read once and shared by the tests that need the shipped recipes.
const SoundBook& ShippedSounds() {
    static const SoundBook book = LoadBook<SoundBook>(std::filesystem::path(ZELK_DATA_DIR) / "audio.json");
    return book;
}

// Upward zero crossings per second over a stretch of samples: the pitch of a plain tone.
double Pitch(const std::vector<float>& s, int rate, double from, double to) {
    // The result can be off by about one crossing over the length of the stretch: 0.3 s gives
    // steps of about 3 Hz, 0.05 s steps of 20 Hz. Tolerances have to allow for that.
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * rate));
    int crossings = 0;
    // Each sample is compared with the one before it, so the loop starts one late. Samples that
    // are all zero never count, which gives a rest the pitch 0.
    for (std::size_t i = a + 1; i < b; ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings / (to - from);
}

} // namespace

TEST(Sound, EveryClipTheGameNamesHasARecipeOrAWav) {
    const Engine::Resources data(ZELK_DATA_DIR);
    // A set, since several sounds may share a clip and the names added by hand below may repeat
    // those from the library.
    std::set<std::string> clips;
    const Zelk::AudioLibrary& library = *Zelk::ContentSet::Load(ZELK_DATA_DIR).Find<Zelk::AudioLibrary>();
    // A sound can have several clips, and each needs a recipe or a file of its own.
    for (const Zelk::Sound& sound : library.sounds)
        for (const Engine::AudioClip& clip : sound.clips)
            clips.insert(clip.name);
    for (const Zelk::MusicTrack& track : library.tracks)
        clips.insert(track.track.name);
    // The sounds the game's rules play by name, whatever the sound table says.
    for (const char* name :
         {"ChipCrush",   "StoneCrush",  "SugarCreate",  "SugarCrush",      "ChipHit",        "SwapFailed",
          "SwapSuccess", "NoMoreMoves", "TimeWarrning", "TargetIsReached", "YouWin",         "YouLose",
          "UIButton",    "Buy",         "Shuffle",      "BombCrush",       "CrossBombCrush", "ColorBombCrush",
          "JellyCrush",  "JellyrHit",   "BlockHit",     "BlockCrush",      "MagicFinger"})
        clips.insert(name);
    ASSERT_GT(clips.size(), 20u);
    for (const std::string& clip : clips)
        EXPECT_TRUE(ShippedSounds().Find(clip) || data.Exists("audio/" + clip + ".wav"))
            << "no recipe in data/audio.json and no audio/" << clip << ".wav";
}

TEST(Sound, EveryRecipeSoundsForItsLengthAndTheSameEachTime) {
    const int rate = ShippedSounds().sampleRate;
    for (const auto& [name, recipe] : ShippedSounds().clips) {
        const std::vector<float> samples = Synth::Render(recipe, rate, name);
        // The length is compared in seconds, so the check holds at whatever sample rate the book
        // sets.
        EXPECT_NEAR(static_cast<double>(samples.size()) / rate, recipe.Duration(), 0.01) << name;
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.02f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
        // Samples are compared exactly, so anything random in a recipe has to come out the same
        // when it is rendered again with the same name.
        EXPECT_EQ(samples, Synth::Render(recipe, rate, name)) << name << " differs between runs";
    }
}

TEST(Sound, ToneAndNotesHaveThePitchTheyAskFor) {
    SoundRecipe sweep;
    sweep.from = 440;
    sweep.to = 880;
    sweep.length = 1;
    // No fade at the end, so the last stretch still has full samples to count crossings in.
    sweep.release = 0;
    const std::vector<float> s = Synth::Render(sweep, 44100, "sweep");
    // The pitch rises by equal ratios, one octave in the second. The middle of this stretch is at
    // 0.025 s, so its mean pitch is about 440 * 2^0.025 = 447.7 Hz. The tolerance of 25 covers the
    // one crossing, 20 Hz, that so short a stretch can miss.
    EXPECT_NEAR(Pitch(s, 44100, 0, 0.05), 440 * std::pow(2.0, 0.025), 25);
    EXPECT_NEAR(Pitch(s, 44100, 0.95, 1.0), 880 * std::pow(2.0, -0.025), 25) << "the sweep ends an octave up";

    struct Note {
        const char* name;
        double hz;
    };
    for (const Note n :
         {Note{"A4", 440}, Note{"C5", 523.25}, Note{"C#5", 554.37}, Note{"Bb3", 233.08}, Note{"A0", 27.5}})
        EXPECT_NEAR(SoundBook::NoteFrequency(n.name).value_or(0), n.hz, 0.05) << n.name;
    // In turn: no such letter, no octave, an octave out of range, two sharps, and nothing at all.
    for (const char* bad : {"H4", "A", "A9", "C##4", ""})
        EXPECT_FALSE(SoundBook::NoteFrequency(bad)) << bad;

    SoundRecipe tune;
    tune.notes = {"A4", "-", "A5"};
    // Each note lasts half a second, so the three start at 0, 0.5 and 1 s. The stretches measured
    // below keep 0.1 s away from the changes.
    tune.beat = 0.5f;
    tune.release = 0;
    const std::vector<float> t = Synth::Render(tune, 44100, "tune");
    EXPECT_NEAR(Pitch(t, 44100, 0.1, 0.4), 440, 10);
    EXPECT_EQ(Pitch(t, 44100, 0.6, 0.9), 0) << "a rest is silent";
    EXPECT_NEAR(Pitch(t, 44100, 1.1, 1.4), 880, 10);
}

TEST(Sound, ABrokenRecipeFileNamesTheFileTheClipAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first text is not valid JSON, so only the file can be named. The others parse, and their
    // messages must lead down to the clip, its layer or the single note, counted from 0 in
    // notes[1].
    const Case cases[] = {
        {R"({"clips": {"Pop": {"wave": "sine",}}})", "audio.json"},
        {R"({"clips": {"Pop": {"wave": "sinus"}}})",
         "audio.json: clip Pop: field wave: expected sine, square"},
        {R"({"clips": {"Pop": {"pitch": [440]}}})", "audio.json: clip Pop: field pitch:"},
        {R"({"clips": {"Pop": {"length": -1}}})",
         "audio.json: clip Pop: field length: expected a number from"},
        {R"({"clips": {"Pop": {"notes": ["C5", "Q2"]}}})", "audio.json: clip Pop: field notes[1]:"},
        {R"({"clips": {"Pop": {"lenght": 0.2}}})", "audio.json: clip Pop: unknown field 'lenght'"},
        {R"({"clips": {"Pop": {"layers": [{"volume": 2}]}}})", "audio.json: clip Pop layer #1: field volume"},
        {R"({"clips": []})", "audio.json: field clips: expected an object"},
        {R"({"sampleRate": 100, "clips": {}})", "audio.json: field sampleRate"},
    };
    for (const Case& c : cases) {
        try {
            SoundBook::Parse(c.text, "audio.json");
            // Reached only when Parse throws nothing. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.expected)) << c.text;
        }
    }
}

TEST(Sound, TheMixerKeepsEachChannelsVoicesApart) {
    SoundBook book;
    SoundRecipe longTone;
    // Five seconds is long enough that no voice should run out by itself while the test counts
    // them.
    longTone.length = 5;
    book.clips["Drone"] = longTone;
    book.clips["Blip"] = longTone;
    book.clips["Unplayed"] = longTone;
    std::unique_ptr<MixerBackend> mixer = MixerBackend::Open(book, nullptr);
    if (!mixer)
        GTEST_SKIP() << "no audio device, not even SDL's dummy driver (SDL_AUDIODRIVER=dummy)";
    EXPECT_TRUE(mixer->HasClip("Drone"));
    EXPECT_EQ(mixer->clipsMade(), 0u) << "clips are made when first played";
    mixer->Play(1, "Drone", 0.5f, 1, true);
    // The two channels stand for music and effects: channel 1 plays one looping clip, channel 2
    // takes one-shots that may overlap.
    mixer->PlayOneShot(2, "Blip", 1, 1);
    EXPECT_EQ(mixer->playingVoices(), 0) << "a first play waits for its clip";
    // Update makes the clips that were asked for and starts the plays waiting for them.
    mixer->Update();
    EXPECT_EQ(mixer->playingVoices(), 2);
    mixer->PlayOneShot(2, "Blip", 0.5f, 1);
    EXPECT_EQ(mixer->playingVoices(), 3) << "a clip made before plays at once";
    EXPECT_EQ(mixer->clipsMade(), 2u);
    // 5 s of 16-bit samples per channel the device plays, and not a byte more.
    EXPECT_GE(mixer->clipBytes(), 2u * 5 * 44100 * 2);
    // One clip is 5 * 44100 * 2 = 441,000 bytes in mono. Two clips are therefore 882,000 bytes at
    // least, and twice that for a stereo device, with 64 bytes to spare.
    EXPECT_LE(mixer->clipBytes(), 2u * 5 * 44100 * 2 * 2 + 64);
    // Play replaces what its channel plays, while PlayOneShot above added a second voice beside
    // the first.
    mixer->Play(1, "Drone", 0.5f, 1, true);
    EXPECT_EQ(mixer->playingVoices(), 3) << "a channel's clip replaces its clip before";
    mixer->PlayOneShot(1, "Nothing", 1, 1);
    mixer->Update();
    EXPECT_EQ(mixer->playingVoices(), 3) << "an unknown clip plays nothing";
    // Both blips on channel 2 end, and the drone on channel 1 is the voice left.
    mixer->Stop(2);
    EXPECT_EQ(mixer->playingVoices(), 1) << "stopping the effects leaves the music";
    mixer->PlayOneShot(2, "Unplayed", 1, 1);
    // Stop must also drop plays still waiting for their clip, or the update that follows would
    // start this one.
    mixer->Stop(2);
    mixer->Update();
    EXPECT_EQ(mixer->playingVoices(), 1) << "a sound stopped before its clip was made never starts";
    mixer->Stop(1);
    EXPECT_EQ(mixer->playingVoices(), 0);
}
