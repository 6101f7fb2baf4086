#include "platform/sdl/MixerBackend.h"

#include "engine/Math.h"
#include "engine/Resources.h"
#include "platform/sdl/Synth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace Zelk::Sdl {

namespace {

constexpr int kVoices = 32;
constexpr int kMostVoices = 128;

int MixVolume(float v) {
    return static_cast<int>(std::lround(Engine::Clamp01(v) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(const SoundBook& book, const Engine::Resources* data) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("sound: no audio device ({}); the game runs silent", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(book.sampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::warn("sound: the audio device does not open ({}); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    Mix_AllocateChannels(kVoices);
    backend->voices_.resize(kVoices);

    for (const auto& [name, recipe] : book.clips) {
        const std::vector<std::uint8_t> wav =
            Synth::Wav(Synth::Render(recipe, book.sampleRate, name), book.sampleRate);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk)
            spdlog::warn("sound: clip {} cannot be made: {}", name, Mix_GetError());
        else
            backend->chunks_[name] = chunk;
    }
    // A WAV of a clip's name replaces its recipe, and may stand for a clip that has none.
    if (data)
        for (const std::string& file : data->ListFiles("audio", ".wav")) {
            const std::string name = std::filesystem::path(file).stem().string();
            Mix_Chunk* chunk = Mix_LoadWAV(data->Resolve(file).c_str());
            if (!chunk) {
                spdlog::warn("sound: {} cannot be read ({}); keeping its recipe", file, Mix_GetError());
                continue;
            }
            if (auto old = backend->chunks_.find(name); old != backend->chunks_.end())
                Mix_FreeChunk(old->second);
            backend->chunks_[name] = chunk;
        }
    spdlog::info("sound: {} clips ready", backend->chunks_.size());
    return backend;
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::Chunk(const std::string& clip) {
    if (const auto found = chunks_.find(clip); found != chunks_.end())
        return found->second;
    if (unknown_.insert(clip).second)
        spdlog::debug("sound: no clip called '{}' (no recipe, no WAV)", clip);
    return nullptr;
}

int MixerBackend::FreeVoice() {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i)
        if (Mix_Playing(i) == 0)
            return i;
    if (static_cast<int>(voices_.size()) >= kMostVoices)
        return -1;
    const int first = static_cast<int>(voices_.size());
    voices_.resize(voices_.size() * 2);
    Mix_AllocateChannels(static_cast<int>(voices_.size()));
    return first;
}

void MixerBackend::Start(int channel, const std::string& clip, float scale, bool main, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk)
        return;
    const int voice = FreeVoice();
    if (voice < 0)
        return; // a burst beyond every voice: the newest sound is the one to drop
    voices_[static_cast<std::size_t>(voice)] = {channel, scale, main};
    const float volume = volumes_.contains(channel) ? volumes_[channel] : 1;
    Mix_Volume(voice, MixVolume(volume * scale));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerBackend::Play(int channel, const std::string& clip, float volume, float, bool loop) {
    // The channel's clip replaces the one before; its one-shots play on.
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == channel && v.main) {
            Mix_HaltChannel(i);
            v = {};
        }
    }
    volumes_[channel] = volume;
    Start(channel, clip, 1, true, loop);
}

void MixerBackend::PlayOneShot(int channel, const std::string& clip, float volume, float) {
    Start(channel, clip, volume, false, false);
}

void MixerBackend::Stop(int channel) {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == channel) {
            Mix_HaltChannel(i);
            v = {};
        }
    }
}

void MixerBackend::SetVolume(int channel, float volume) {
    volumes_[channel] = volume;
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == channel && Mix_Playing(i))
            Mix_Volume(i, MixVolume(volume * v.scale));
    }
}

int MixerBackend::playingVoices() const {
    return Mix_Playing(-1);
}

} // namespace Zelk::Sdl
