#pragma once

#include "audio/AudioAssistant.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// The game's named sounds and music tracks (config/audio.json): each name with the clip names the sound
// backend synthesizes or loads.
//
//     {"sounds": {"ChipCrush": ["ChipCrush1", "ChipCrush2"], "UIButton": ["Click"]},
//      "tracks": {"Map": "MapTheme"}}
class AudioLibrary {
public:
    std::vector<Sound> sounds;
    std::vector<MusicTrack> tracks;

    // Reads <dataDir>/config/audio.json (no sounds when the folder has none; the game's content set reads
    // it once per folder). Throws Engine::ContentError (a std::runtime_error) listing every problem (file,
    // entry, field) when the file cannot be read.
    static AudioLibrary Read(const std::filesystem::path& dataDir);
    // Parses the text of an audio file; `file` names it in messages. Throws as Load does.
    static AudioLibrary Parse(std::string_view text, const std::string& file);
};

} // namespace Zelk
