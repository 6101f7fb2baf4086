/*
 * Plays the engine's sounds on SDL2_mixer voices and makes each clip's samples on demand. Play and
 * PlayOneShot both go through Start: a clip already made gets a free voice at once, while one not
 * yet tried waits in waiting_ until Update makes it and calls Start again. voices_ matches the
 * mixer's channels index for index, so the two are resized together, and it tells Play, Stop and
 * SetVolume which voices belong to an engine channel.
 */
#include "platform/sdl/MixerBackend.h"

#include "engine/Math.h"
#include "engine/Resources.h"
#include "platform/sdl/Synth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <spdlog/spdlog.h>

namespace Zelk::Sdl {

namespace {

constexpr int kVoices = 32;
constexpr int kMostVoices = 128;

// Clamped first, so a volume times a scale above 1 cannot pass the mixer's top of 128: 0.5 gives
// 64, and 1.5 gives 128.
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
    backend->sampleRate_ = book.sampleRate;
    Mix_AllocateChannels(kVoices);
    backend->voices_.resize(kVoices);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate or channel count than was asked for. If the query fails
    // the three fields stay 0, and Make then leaves the conversion to the mixer.
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        backend->deviceRate_ = rate;
        backend->deviceFormat_ = format;
        backend->deviceChannels_ = channels;
    }
    if (backend->deviceRate_ != 0)
        spdlog::debug("sound: the device plays {} Hz, {}-bit {}, {} channel(s)", rate,
                      SDL_AUDIO_BITSIZE(format), SDL_AUDIO_ISFLOAT(format) ? "float" : "integer", channels);

    for (const auto& [name, recipe] : book.clips)
        backend->clips_[name].recipe = recipe;
    // A WAV of a clip's name replaces its recipe, and may stand for a clip that has none.
    if (data)
        for (const std::string& file : data->ListFiles("audio", ".wav"))
            backend->clips_[std::filesystem::path(file).stem().string()].wav = data->Resolve(file).string();
    spdlog::info("sound: {} clips, each made when it is first played", backend->clips_.size());
    return backend;
}

// The voices are halted first because they read the chunks. Freeing a chunk leaves its samples
// alone, as they belong to `bytes`, which goes with clips_ after this body.
MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip.chunk)
            Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The pointer stays good while the backend lives: clips_ is filled in Open alone, and a std::map
// does not move its entries.
MixerBackend::Clip* MixerBackend::Find(const std::string& clip) {
    if (const auto found = clips_.find(clip); found != clips_.end())
        return &found->second;
    if (unknown_.insert(clip).second)
        spdlog::debug("sound: no clip called '{}' (no recipe, no WAV)", clip);
    return nullptr;
}

void MixerBackend::Make(const std::string& name, Clip& clip) {
    // Set before the attempt, so a clip that fails is not queued and tried again at each play.
    clip.made = true;
    const auto began = std::chrono::steady_clock::now();
    // The mixer reads the file and converts it to the device's format; what it keeps for that is sized
    // for the conversion's widest step, so the samples move into a buffer of their own size.
    Mix_Chunk* loaded = nullptr;
    if (!clip.wav.empty()) {
        loaded = Mix_LoadWAV(clip.wav.c_str());
        if (!loaded)
            spdlog::warn("sound: {} cannot be read ({}){}", clip.wav, Mix_GetError(),
                         clip.recipe ? "; keeping its recipe" : "");
    }
    if (!loaded && clip.recipe && deviceRate_ == sampleRate_ && deviceFormat_ == AUDIO_S16SYS &&
        (deviceChannels_ == 1 || deviceChannels_ == 2)) {
        // The device plays 16-bit samples at the recipes' rate: the samples are written in its format
        // at once, without a WAV and the mixer's conversion (which holds the clip three times over, for
        // the music more than a megabyte each).
        const std::vector<float> samples = Synth::Render(*clip.recipe, sampleRate_, name);
        // One mono sample becomes two bytes for each device channel: a second at 44100 Hz in
        // stereo takes 44100 * 2 * 2 = 176400 bytes.
        clip.bytes.resize(samples.size() * 2 * static_cast<std::size_t>(deviceChannels_));
        std::uint8_t* at = clip.bytes.data();
        for (const float s : samples) {
            // Without the clamp a sample of 1.5 would come to about 49150 and not fit in 16 bits;
            // with it the values stay within -32767 and 32767.
            const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            for (int c = 0; c < deviceChannels_; ++c, at += 2)
                std::memcpy(at, &v, 2);
        }
        // The chunk points into `bytes` without copying it, so `bytes` must not be resized or
        // freed while the chunk is in use.
        clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size()));
        spdlog::debug(
            "sound: clip {} made in {:.1f} ms ({} KB)", name,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(),
            clip.bytes.size() / 1024);
        return;
    }
    if (!loaded && clip.recipe) {
        const std::vector<std::uint8_t> wav =
            Synth::Wav(Synth::Render(*clip.recipe, sampleRate_, name), sampleRate_);
        loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!loaded)
            spdlog::warn("sound: clip {} cannot be made: {}", name, Mix_GetError());
    }
    if (!loaded)
        return;
    clip.bytes.assign(loaded->abuf, loaded->abuf + loaded->alen);
    Mix_FreeChunk(loaded);
    clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size()));
    spdlog::debug("sound: clip {} made in {:.1f} ms ({} KB)", name,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(),
                  clip.bytes.size() / 1024);
}

void MixerBackend::Update() {
    if (waiting_.empty())
        return;
    const std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (const Waiting& w : waiting) {
        if (Clip* clip = Find(w.clip); clip && !clip->made)
            Make(w.clip, *clip);
        // Start reads the channel's volume now, so a SetVolume made while the sound waited counts.
        Start(w.channel, w.clip, w.scale, w.main, w.loop);
    }
}

std::size_t MixerBackend::clipsMade() const {
    return static_cast<std::size_t>(
        std::count_if(clips_.begin(), clips_.end(), [](const auto& c) { return c.second.chunk != nullptr; }));
}

std::size_t MixerBackend::clipBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, clip] : clips_)
        bytes += clip.bytes.size();
    return bytes;
}

// Gives the lowest voice that is not playing. When all 32 are busy the count becomes 64 and the
// answer is 32, the first new one; -1 means that all 128 are busy.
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

void MixerBackend::Start(int channel, const std::string& name, float scale, bool main, bool loop) {
    Clip* clip = Find(name);
    if (!clip)
        return;
    if (!clip->made) {
        waiting_.push_back({channel, name, scale, main, loop});
        return;
    }
    if (!clip->chunk)
        return; // it could not be made: said once, when it was tried
    const int voice = FreeVoice();
    if (voice < 0)
        return; // a burst beyond every voice: the newest sound is the one to drop
    voices_[static_cast<std::size_t>(voice)] = {channel, scale, main};
    const float volume = volumes_.contains(channel) ? volumes_[channel] : 1;
    // Set at every start, since a voice keeps the volume of its last sound. A channel at 0.5 and a
    // one-shot at 0.5 give 0.25, or 32 of 128.
    Mix_Volume(voice, MixVolume(volume * scale));
    Mix_PlayChannel(voice, clip->chunk, loop ? -1 : 0);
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
    // A main clip still waiting goes too, or Update would start it beside the new one.
    std::erase_if(waiting_, [channel](const Waiting& w) { return w.channel == channel && w.main; });
    volumes_[channel] = volume;
    Start(channel, clip, 1, true, loop);
}

// The volume becomes this sound's own scale, multiplied by the channel's volume, and does not
// change the channel's.
void MixerBackend::PlayOneShot(int channel, const std::string& clip, float volume, float) {
    Start(channel, clip, volume, false, false);
}

void MixerBackend::Stop(int channel) {
    // Sounds that have not begun are dropped as well; otherwise they would start at the next
    // Update, after the stop.
    std::erase_if(waiting_, [channel](const Waiting& w) { return w.channel == channel; });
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
        // A finished voice may still name its old owner, so whether it plays is checked too. A
        // one-shot at 0.5 on a channel set to 0.8 goes to 0.4.
        if (v.owner == channel && Mix_Playing(i))
            Mix_Volume(i, MixVolume(volume * v.scale));
    }
}

int MixerBackend::playingVoices() const {
    return Mix_Playing(-1);
}

} // namespace Zelk::Sdl
