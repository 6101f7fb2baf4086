#pragma once

#include "engine/AudioClip.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Service.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
}

namespace Zelk {

struct MusicTrack {
    std::string name;
    Engine::AudioClip track;
};

struct Sound {
    std::string name;
    std::vector<Engine::AudioClip> clips; // one is picked at random per play
};

// The sound service: named effects on one channel, named music tracks with a short fade on another, the
// volumes and the music mute switch kept in the device store.
//
// The object carries two audio sources: the first plays the music, the second the effects. Left empty,
// `tracks` and `sounds` are taken from config/audio.json of the world's data folder.
class AudioAssistant : public Engine::Service<AudioAssistant> {
public:
    // Names of the sounds played in the current repeat window, and the window's length (unscaled seconds).
    static thread_local std::vector<std::string> mixBuffer;
    static thread_local float mixBufferClearDelay;

    // Keys of the device store.
    static constexpr const char* kMusicVolumeKey = "Music Volume";
    static constexpr const char* kSFXVolumeKey = "SFX Volume";
    static constexpr const char* kMuteKey = "Mute";
    static constexpr float kFadeDuration = 0.3f;
    // A slider moves every frame while it is dragged; the store is written once it has rested this long.
    static constexpr double kSettingsSaveDelay = 0.5;

    Engine::Ref<Engine::AudioSource> music;
    Engine::Ref<Engine::AudioSource> sfx;
    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;
    bool mute = false;
    bool quiet_mode = false; // kept for the settings page; nothing reads it
    std::string currentTrack;

    // Plays the named effect once; quiet for an unknown name, a name played in the current window, a
    // sound without clips, and when there is no sound service.
    static void Shot(const std::string& name);

    // Switches the music to the named track with a fade (a new fade cancels the one still running). An
    // empty name keeps `currentTrack` and, like an unknown one, fades to silence.
    void PlayMusic(const std::string& trackName);
    // Toggles the music mute, stores it and fades the music out or back in.
    void MuteButton();
    // From the volume sliders (0 … 1): stored and applied; the store is flushed shortly after the last
    // change (or when the service goes away).
    void ChangeMusicVolume(float v);
    void ChangeSFXVolume(float v);

    // The stored volumes, or their defaults (0.5 and 1) when nothing is stored.
    float musicVolume() const;
    void SetMusicVolume(float v);
    float sfxVolume() const;
    void SetSFXVolume(float v);

    // Runs the fade to `clip` (no clip: silence) to its end.
    Engine::Routine FadeTo(Engine::AudioClip clip);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Empties mixBuffer once per window.
    Engine::Routine RepeatWindow();
    float MusicLevel() const; // the music channel's full volume
    void ApplyVolumes();
    void SaveSoon();
    Engine::Routine SaveSettings();

    Engine::RoutineHandle fade_;
    Engine::RoutineHandle save_;
    double lastSettingsChange_ = 0;
    bool settingsPending_ = false;
};

} // namespace Zelk
