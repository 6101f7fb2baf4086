#pragma once

#include "engine/AudioBackend.h"
#include "platform/sdl/SoundBook.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

typedef struct Mix_Chunk Mix_Chunk;

namespace Engine {
class Resources;
}

namespace Zelk::Sdl {

// The sound device behind the engine's audio model, through SDL2_mixer. Every clip name is a clip made at
// start: a WAV of that name under the data folder's audio/ if there is one, else synthesized from its
// recipe. Each engine channel (one audio source: the music, the effects) plays its clip and its one-shots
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

    bool HasClip(const std::string& name) const { return chunks_.contains(name); }
    std::size_t clipCount() const { return chunks_.size(); }
    // Voices playing now (for tests with the dummy driver).
    int playingVoices() const;

private:
    MixerBackend() = default;
    struct Voice {
        int owner = -1; // engine channel
        float scale = 1;
        bool main = false;
    };
    Mix_Chunk* Chunk(const std::string& clip);
    int FreeVoice();
    void Start(int channel, const std::string& clip, float scale, bool main, bool loop);

    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<Voice> voices_;
    std::map<int, float> volumes_; // by engine channel
    std::set<std::string> unknown_;
};

} // namespace Zelk::Sdl
