#pragma once

#include "engine/AudioBackend.h"
#include "platform/sdl/SoundBook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

typedef struct Mix_Chunk Mix_Chunk;

namespace Engine {
class Resources;
}

namespace Zelk::Sdl {

// The sound device behind the engine's audio model, through SDL2_mixer. Every clip name is a clip: a WAV
// of that name under the data folder's audio/ if there is one, else synthesized from its recipe. A clip is
// made when it is first played, in the format the device plays (so it is ready to mix and holds no more
// bytes than it sounds), and kept from then on; a level holds only the sounds it has played. Each engine
// channel (one audio source: the music, the effects) plays its clip and its one-shots
// on mixer voices of its own, so stopping or turning down one channel leaves the others alone. Pitch is
// not applied: the game plays everything at pitch 1.
class MixerBackend final : public Engine::AudioBackend {
public:
    // Opens the audio device and makes the clips; null, after one message, when there is no device.
    static std::unique_ptr<MixerBackend> Open(const SoundBook& book, const Engine::Resources* data);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    void Play(int channel, const std::string& clip, float volume, float pitch, bool loop) override;
    void PlayOneShot(int channel, const std::string& clip, float volume, float pitch) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;

    // Makes the clips asked for since the last call and starts the sounds that waited for them: a clip's
    // first play starts here, whole, never half made. The desktop calls it once a frame, after the frame
    // is on screen, so making sounds never holds a picture back.
    void Update();

    bool HasClip(const std::string& name) const { return clips_.contains(name); }
    std::size_t clipCount() const { return clips_.size(); }
    std::size_t clipsMade() const;
    // The bytes the clips made so far hold.
    std::size_t clipBytes() const;
    // Voices playing now (for tests with the dummy driver).
    int playingVoices() const;

private:
    MixerBackend() = default;
    struct Voice {
        int owner = -1; // engine channel
        float scale = 1;
        bool main = false;
    };
    struct Clip {
        std::optional<SoundRecipe> recipe;
        std::string wav;                 // a file standing for the recipe
        std::vector<std::uint8_t> bytes; // the samples in the device's format
        Mix_Chunk* chunk = nullptr;      // over `bytes`
        bool made = false;               // tried, whether or not it worked
    };
    // A first play waiting for its clip to be made.
    struct Waiting {
        int channel = -1;
        std::string clip;
        float scale = 1;
        bool main = false;
        bool loop = false;
    };
    Clip* Find(const std::string& clip);
    void Make(const std::string& name, Clip& clip);
    int FreeVoice();
    void Start(int channel, const std::string& clip, float scale, bool main, bool loop);

    int sampleRate_ = 44100;
    // What the device plays: a recipe rendered at its rate into 16-bit samples needs no conversion.
    int deviceRate_ = 0;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::map<std::string, Clip, std::less<>> clips_;
    std::vector<Waiting> waiting_;
    std::vector<Voice> voices_;
    std::map<int, float> volumes_; // by engine channel
    std::set<std::string> unknown_;
};

} // namespace Zelk::Sdl
