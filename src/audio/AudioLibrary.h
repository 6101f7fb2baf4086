#pragma once

#include "audio/AudioAssistant.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// The game's named sounds and music tracks (config/audio.json): each name with the clip names the sound
// backend synthesizes or loads. Loaded once per process and shared read-only by every world.
//
//     {"sounds": {"ChipCrush": ["ChipCrush1", "ChipCrush2"], "UIButton": ["Click"]},
//      "tracks": {"Map": "MapTheme"}}
class AudioLibrary {
public:
    std::vector<Sound> sounds;
    std::vector<MusicTrack> tracks;

    // Loads <dataDir>/config/audio.json on the first call for that folder; later calls give the same data.
    // A missing file gives an empty library. Throws Engine::ContentError (a std::runtime_error) listing
    // every problem (file, entry, field) when the file cannot be read; a later call tries again.
    static const AudioLibrary& Load(const std::filesystem::path& dataDir);
    // Reads <dataDir>/config/audio.json afresh (no sounds when the folder has none). Throws as Load does.
    static AudioLibrary Read(const std::filesystem::path& dataDir);
    // Parses the text of an audio file; `file` names it in messages. Throws as Load does.
    static AudioLibrary Parse(std::string_view text, const std::string& file);
};

} // namespace Zelk
