#pragma once

#include "engine/AudioClip.h"
#include "engine/Component.h"

#include <cstdint>
#include <vector>

namespace Engine {

class AudioBackend;

// A channel of sound on an object. The play position advances in unscaled time times the pitch, so sound
// runs on while a page has stopped game time; a clip played once ends at its length. Volume, pitch and mute
// are plain fields: changes reach the backend at the source's next Update.
//
// isPlaying reflects the clip put on with Play; one-shots play beside it and do not count. Stop ends both.
// Disabling the source or deactivating its object stops it.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    float time() const { return position_; }
    int channel() const { return channel_; }
    // One-shots still sounding (by their known length; unknown lengths last one frame).
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

protected:
    void Update() override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend* backend() const;
    void SyncVolume();

    struct OneShot {
        float remaining;
        std::int64_t frame;
    };
    int channel_ = 0;
    bool playing_ = false;
    float position_ = 0;
    std::int64_t playFrame_ = -1;
    float sentVolume_ = -1;
    std::vector<OneShot> oneShots_;
};

} // namespace Engine
