/*
 * Keeps the source's own account of what is sounding, so that playing state and timing work with
 * or without a backend. Play and PlayOneShot log the sound, note the frame and then tell the
 * backend; Update advances the clip and the one-shots and passes on volume changes. Awake must
 * come first, as it opens the channel the other calls use.
 */
#include "engine/AudioSource.h"

#include "engine/AudioBackend.h"
#include "engine/World.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace Engine {

AudioBackend* AudioSource::backend() const {
    return world().audioBackend();
}

void AudioSource::Awake() {
    channel_ = world().audioLog().OpenChannel();
    if (playOnAwake)
        Play();
}

void AudioSource::Play() {
    if (clip.empty())
        return;
    if (!isActiveAndEnabled()) {
        spdlog::debug("audio: {} is switched off and cannot play {}", gameObject().name, clip.name);
        return;
    }
    playing_ = true;
    position_ = 0;
    playFrame_ = world().time().frameCount;
    world().audioLog().Record({playFrame_, gameObject().name, clip.name, volume, false, mute, channel_});
    sentVolume_ = mute ? 0 : volume;
    if (AudioBackend* b = backend())
        b->Play(channel_, clip.name, sentVolume_, pitch, loop);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.empty())
        return;
    if (!isActiveAndEnabled()) {
        spdlog::debug("audio: {} is switched off and cannot play {}", gameObject().name, oneShot.name);
        return;
    }
    const std::int64_t frame = world().time().frameCount;
    world().audioLog().Record(
        {frame, gameObject().name, oneShot.name, volume * volumeScale, true, mute, channel_});
    // Must be read before the new one-shot is added, or the channel would never count as silent.
    const bool silent = !playing_ && oneShots_.empty();
    oneShots_.push_back({oneShot.length, frame});
    if (AudioBackend* b = backend()) {
        // The one-shot plays at the channel's volume, which a silent channel has not been told yet.
        if (silent) {
            sentVolume_ = mute ? 0 : volume;
            b->SetVolume(channel_, sentVolume_);
        }
        b->PlayOneShot(channel_, oneShot.name, volumeScale, pitch);
    }
}

void AudioSource::Stop() {
    // Remembered before the state is cleared, so a repeated Stop, as when disabling is followed by
    // destruction, sends the backend nothing.
    const bool sounding = playing_ || !oneShots_.empty();
    playing_ = false;
    position_ = 0;
    oneShots_.clear();
    if (sounding)
        if (AudioBackend* b = backend())
            b->Stop(channel_);
}

void AudioSource::SyncVolume() {
    const float v = mute ? 0 : volume;
    if (v == sentVolume_)
        return;
    sentVolume_ = v;
    // A silent channel learns its volume with its next Play.
    if (AudioBackend* b = backend(); b && (playing_ || !oneShots_.empty()))
        b->SetVolume(channel_, v);
}

void AudioSource::Update() {
    // Sound is not game time: it runs on while a page has stopped the clock.
    const TimeState& time = world().time();
    const float step = time.unscaledDeltaTime * pitch;
    // A clip does not advance in the frame it started. One of unknown length started in frame 10
    // is still playing after that frame's Update and ends in frame 11.
    if (playing_ && playFrame_ != time.frameCount) {
        position_ += step;
        if (!loop && (clip.length <= 0 || position_ >= clip.length)) {
            playing_ = false;
            position_ = 0;
        } else if (loop && clip.length > 0) {
            // Keeps the overshoot: at length 2, position 2.3 becomes 0.3.
            position_ = std::fmod(position_, clip.length);
        }
    }
    // Drops finished one-shots; with length 0 the first step of positive size ends them.
    std::erase_if(oneShots_, [&](OneShot& s) {
        if (s.frame == time.frameCount)
            return false;
        s.remaining -= step;
        return s.remaining <= 0;
    });
    SyncVolume();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace Engine
