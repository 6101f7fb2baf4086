// The audio model: sources, their play position, the world's log of what played and the backend hand-off.
#include "engine/AudioBackend.h"
#include "engine/AudioSource.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Zelk::Testing::TestWorld;

namespace {

// Checks that playing a source leaves the right trace in three places: the world's audio log, the
// source's own playing state and position, and the calls made on an attached backend.
// RecordingBackend turns each call it receives into a line of text, with volumes at two decimals
// and the unnamed float dropped, so a whole exchange can be compared as one list. The tests drive
// a TestWorld frame by frame, because a clip's end and a changed volume show only after frames
// have run.
struct RecordingBackend : AudioBackend {
    std::vector<std::string> calls;
    void Play(int channel, const std::string& clip, float volume, float, bool loop) override {
        calls.push_back(fmt::format("play {} {} {:.2f}{}", channel, clip, volume, loop ? " loop" : ""));
    }
    void PlayOneShot(int channel, const std::string& clip, float volume, float) override {
        calls.push_back(fmt::format("shot {} {} {:.2f}", channel, clip, volume));
    }
    void Stop(int channel) override { calls.push_back(fmt::format("stop {}", channel)); }
    void SetVolume(int channel, float volume) override {
        calls.push_back(fmt::format("volume {} {:.2f}", channel, volume));
    }
};

TEST(AudioPlayback, TheLogRecordsEveryPlayInOrder) {
    TestWorld t;
    GameObject* service = t.world.CreateObject("AudioAssistant");
    AudioSource* music = service->AddComponent<AudioSource>();
    AudioSource* sfx = service->AddComponent<AudioSource>();
    sfx->volume = 0.5f;
    // Two frames pass before the first sound, which is why its log entry must carry frame 2, and
    // the entry after one more frame must carry 3.
    t.RunFrames(2);
    sfx->PlayOneShot(AudioClip("SwapSuccess"), 1);
    sfx->PlayOneShot(AudioClip("ChipHit"), 0.5f);
    music->clip = AudioClip("Menu", 30);
    // Muting does not keep a play out of the log: the entry is still made, with its muted flag
    // set.
    music->mute = true;
    music->Play();
    t.RunFrames(1);
    sfx->PlayOneShot(AudioClip("ChipHit"));
    sfx->PlayOneShot(AudioClip()); // no clip: nothing to play or log

    const auto& log = t.world.audioLog().entries();
    // Five plays were asked for and the one without a clip leaves no entry, so four remain. The
    // assert stops the test here because the lines below index into the log.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(t.world.audioLog().clips(),
              (std::vector<std::string>{"SwapSuccess", "ChipHit", "Menu", "ChipHit"}));
    EXPECT_EQ(t.world.audioLog().Count("ChipHit"), 2);
    EXPECT_EQ(log[0].frame, 2);
    EXPECT_EQ(log[3].frame, 3);
    EXPECT_EQ(log[0].source, "AudioAssistant");
    EXPECT_FLOAT_EQ(log[1].volume, 0.25f) << "the source's volume times the one-shot's scale";
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_FALSE(log[2].oneShot);
    EXPECT_TRUE(log[2].muted);
    // Both sources sit on the same object, so the channel belongs to the component and not to the
    // object.
    EXPECT_NE(log[0].channel, log[2].channel) << "each source is its own channel";
}

TEST(AudioPlayback, AClipPlaysForItsLengthInUnscaledTime) {
    TestWorld t;
    AudioSource* source = t.world.CreateObject("Music")->AddComponent<AudioSource>();
    t.RunFrames(1);
    source->clip = AudioClip("Fanfare", 0.5f);
    source->Play();
    Time::SetTimeScale(0); // a paused game still sounds
    t.RunSeconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45, 1e-3);
    // 0.45 + 0.1 = 0.55 seconds, just past the clip's 0.5, so the source has stopped by itself.
    t.RunSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    t.RunSeconds(2);
    EXPECT_TRUE(source->isPlaying());
    // After 2 seconds of a 0.5 second clip the position has wrapped round and stays below the
    // clip's length.
    EXPECT_LT(source->time(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // A clip of unknown length is done after a frame, so nothing that waits on it waits forever.
    source->loop = false;
    source->clip = AudioClip("Unknown");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    t.RunFrames(1);
    EXPECT_FALSE(source->isPlaying());

    // A switched-off source neither plays nor logs.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // The single entry is from the play before the source was switched off.
    EXPECT_EQ(t.world.audioLog().Count("Unknown"), 1);
}

TEST(AudioPlayback, TheWorldForwardsToAnAttachedBackend) {
    TestWorld t;
    RecordingBackend backend;
    t.world.SetAudioBackend(&backend);
    GameObject* o = t.world.CreateObject("Sfx");
    AudioSource* source = o->AddComponent<AudioSource>();
    // Read up front because each expected line below names the channel.
    const int ch = source->channel();
    t.RunFrames(1);
    source->clip = AudioClip("Theme", 10);
    source->loop = true;
    source->volume = 0.2f;
    source->Play();
    // The backend gets the bare scale, 0.50, and not 0.2 * 0.5 = 0.10. The log differs here, as
    // its entry holds the product.
    source->PlayOneShot(AudioClip("Buy"), 0.5f);
    t.RunFrames(1);
    source->mute = true;
    t.RunFrames(1);
    // Unmuting and the new volume fall in the same frame, so the backend hears of them in one
    // call, at 0.40.
    source->mute = false;
    source->volume = 0.4f;
    t.RunFrames(1);
    t.RunFrames(1); // unchanged: nothing more to send
    // No frame runs after this, so the stop must reach the backend from the deactivation itself.
    o->SetActive(false);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{
                                 fmt::format("play {} Theme 0.20 loop", ch),
                                 fmt::format("shot {} Buy 0.50", ch),
                                 fmt::format("volume {} 0.00", ch),
                                 fmt::format("volume {} 0.40", ch),
                                 fmt::format("stop {}", ch),
                             }));
    // The backend is declared after the world and so is destroyed before it. Detaching keeps the
    // world from holding a pointer to a dead object while it shuts down.
    t.world.SetAudioBackend(nullptr);
}

} // namespace
