#include "audio/AudioAssistant.h"

#include "audio/AudioLibrary.h"
#include "audio/MuteIcon.h"
#include "core/GameParameters.h"
#include "core/ProjectParameters.h"
#include "engine/AudioSource.h"
#include "engine/Content.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace Zelk {

thread_local std::vector<std::string> AudioAssistant::mixBuffer;
thread_local float AudioAssistant::mixBufferClearDelay = 0.05f;

namespace {

constexpr float kDefaultMusicVolume = 0.5f;
constexpr float kDefaultSFXVolume = 1.0f;

// A damaged store must not make the game deafening or silent for good: out-of-range values are clamped and
// anything that is not a number reads as the default.
float Volume(float stored, float fallback) {
    return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : fallback;
}

} // namespace

void AudioAssistant::Awake() {
    const std::vector<Engine::AudioSource*> sources = gameObject().GetComponents<Engine::AudioSource>();
    if (!sources.empty())
        music = sources[0];
    if (sources.size() > 1)
        sfx = sources[1];
    // The sound table comes with the content (the game's content set read it; a folder without one plays
    // silent).
    if (tracks.empty() && sounds.empty())
        if (const AudioLibrary* library =
                world().content() ? world().content()->Table<AudioLibrary>() : nullptr) {
            tracks = library->tracks;
            sounds = library->sounds;
        }
    // Both keys exist afterwards, so the settings sliders find them.
    SetSFXVolume(sfxVolume());
    SetMusicVolume(musicVolume());
    ApplyVolumes();
    StartCoroutine(RepeatWindow());
    mute = world().store().GetInt(kMuteKey) == 1;
}

void AudioAssistant::OnDestroy() {
    if (settingsPending_)
        world().store().Save();
}

void AudioAssistant::Shot(const std::string& name) {
    AudioAssistant* service = main;
    if (!service)
        return;
    const auto sound = std::find_if(service->sounds.begin(), service->sounds.end(),
                                    [&](const Sound& s) { return s.name == name; });
    if (sound == service->sounds.end())
        return;
    if (std::find(mixBuffer.begin(), mixBuffer.end(), name) != mixBuffer.end())
        return;
    if (sound->clips.empty())
        return;
    mixBuffer.push_back(name);
    // Which clip sounds is looks, not play: the effects stream keeps the game's own draws where they are.
    const auto pick = service->world().effectsRandom().Below(static_cast<std::uint32_t>(sound->clips.size()));
    if (Engine::AudioSource* channel = service->sfx.get())
        channel->PlayOneShot(sound->clips[pick], 1);
}

Engine::Routine AudioAssistant::RepeatWindow() {
    double timer = 0;
    while (true) {
        timer += Engine::Time::unscaledDeltaTime();
        // A small tolerance: three frames of 1/60 s must close a 0.05 s window.
        if (timer + 1e-6 >= mixBufferClearDelay) {
            mixBuffer.clear();
            timer = 0;
        }
        co_await Engine::NextFrame();
    }
}

void AudioAssistant::PlayMusic(const std::string& trackName) {
    if (!trackName.empty())
        currentTrack = trackName;
    Engine::AudioClip clip;
    for (const MusicTrack& track : tracks)
        if (track.name == trackName)
            clip = track.track;
    StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeTo(clip));
}

void AudioAssistant::MuteButton() {
    mute = !mute;
    Engine::KeyValueStore& store = world().store();
    store.SetInt(kMuteKey, mute ? 1 : 0);
    store.Save();
    settingsPending_ = false;
    for (MuteIcon* icon : world().FindObjectsOfType<MuteIcon>())
        icon->UpdateIcon();
    Engine::AudioClip clip;
    if (!mute)
        for (const MusicTrack& track : tracks)
            if (track.name == currentTrack)
                clip = track.track;
    StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeTo(clip));
}

Engine::Routine AudioAssistant::FadeTo(Engine::AudioClip clip) {
    if (!music)
        co_return;
    if (!music->clip.empty()) {
        // Starts at 30 % of the level and falls to nothing within the fade time.
        for (float d = kFadeDuration; d > 0; d -= Engine::Time::unscaledDeltaTime()) {
            if (!music)
                co_return;
            music->volume = d * MusicLevel();
            co_await Engine::NextFrame();
        }
        if (!music)
            co_return;
    }
    const bool changed = !(music->clip == clip);
    music->clip = clip;
    if (clip.empty() || mute) {
        music->Stop();
        co_return;
    }
    // A new clip on a sounding channel has to be started for the device to switch to it.
    if (changed || !music->isPlaying())
        music->Play();
    for (float d = 0; d < kFadeDuration; d += Engine::Time::unscaledDeltaTime()) {
        if (!music)
            co_return;
        music->volume = d * MusicLevel();
        co_await Engine::NextFrame();
    }
    if (music)
        music->volume = MusicLevel();
}

float AudioAssistant::musicVolume() const {
    return Volume(world().store().GetFloat(kMusicVolumeKey, kDefaultMusicVolume), kDefaultMusicVolume);
}

void AudioAssistant::SetMusicVolume(float v) {
    world().store().SetFloat(kMusicVolumeKey, Volume(v, kDefaultMusicVolume));
}

float AudioAssistant::sfxVolume() const {
    return Volume(world().store().GetFloat(kSFXVolumeKey, kDefaultSFXVolume), kDefaultSFXVolume);
}

void AudioAssistant::SetSFXVolume(float v) {
    world().store().SetFloat(kSFXVolumeKey, Volume(v, kDefaultSFXVolume));
}

void AudioAssistant::ChangeMusicVolume(float v) {
    SetMusicVolume(v);
    if (music)
        music->volume = MusicLevel();
    SaveSoon();
}

void AudioAssistant::ChangeSFXVolume(float v) {
    SetSFXVolume(v);
    if (sfx)
        sfx->volume = sfxVolume();
    SaveSoon();
}

void AudioAssistant::SaveSoon() {
    lastSettingsChange_ = Engine::Time::unscaledTime();
    settingsPending_ = true;
    if (!save_.IsRunning())
        save_ = StartCoroutine(SaveSettings());
}

Engine::Routine AudioAssistant::SaveSettings() {
    while (Engine::Time::unscaledTime() - lastSettingsChange_ < kSettingsSaveDelay)
        co_await Engine::NextFrame();
    settingsPending_ = false;
    world().store().Save();
}

float AudioAssistant::MusicLevel() const {
    const float max = ProjectParameters::main ? ProjectParameters::main->music_volume_max
                                              : GameParameters{}.music_volume_max;
    return musicVolume() * max;
}

void AudioAssistant::ApplyVolumes() {
    if (music)
        music->volume = MusicLevel();
    if (sfx)
        sfx->volume = sfxVolume();
}

} // namespace Zelk
