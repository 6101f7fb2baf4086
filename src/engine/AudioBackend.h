#pragma once

#include <string>

namespace Engine {

// The device side of sound. Each AudioSource is one channel; one-shots mix on top of the channel's clip.
// The world forwards to the attached backend (World::SetAudioBackend); headless worlds attach none.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Play(int channel, const std::string& clip, float volume, float pitch, bool loop) = 0;
    virtual void PlayOneShot(int channel, const std::string& clip, float volume, float pitch) = 0;
    // Stops the channel's clip and its one-shots.
    virtual void Stop(int channel) = 0;
    // The channel's volume, mute included (0 when muted); one-shots keep their own scale on top of it.
    virtual void SetVolume(int channel, float volume) = 0;
};

} // namespace Engine
