/*
 * Turns the JSON sound table into the lists of sounds and tracks that the sound service copies
 * when it wakes. Read fetches the text from the data folder and hands it to Parse, which walks the
 * top-level fields and passes each to its reader. The readers add what is wrong to one shared
 * problem list and carry on, so a single run reports every bad entry they meet. Parse throws at
 * the end if that list holds anything, so a caller gets a whole library or none of it.
 */
#include "audio/AudioLibrary.h"

#include "engine/ContentProblems.h"
#include "engine/JsonValues.h"
#include "engine/Resources.h"

#include <fmt/format.h>

namespace Zelk {

namespace {

constexpr const char* kResource = "config/audio.json";

// Writes to out only on success; on failure it records the problem under the given place and
// leaves out as it was.
bool ClipName(const nlohmann::json& value, const std::string& where, Engine::ContentProblems& problems,
              std::string& out) {
    // The type test must come first, because get_ref throws when the value is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        problems.Add(fmt::format("{}: expected a clip name, got {}", where, Engine::DescribeJson(value)));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

void ReadSounds(const nlohmann::json& j, const std::string& file, Engine::ContentProblems& problems,
                std::vector<Sound>& out) {
    if (!j.is_object()) {
        problems.Add(fmt::format("{}: field sounds: expected an object of sound names, got {}", file,
                                 Engine::DescribeJson(j)));
        return;
    }
    // The JSON object keeps its keys sorted, so the sounds come out in name order and not in the
    // order of the file.
    for (const auto& [name, clips] : j.items()) {
        const std::string where = fmt::format("{}: sound {}", file, name);
        if (!clips.is_array()) {
            problems.Add(
                fmt::format("{}: expected a list of clip names, got {}", where, Engine::DescribeJson(clips)));
            continue;
        }
        Sound sound{name, {}};
        for (std::size_t i = 0; i < clips.size(); ++i) {
            std::string clip;
            // A bad clip is reported with its place, counted from 0, and skipped while the rest of
            // the list is still checked. The second clip of a sound named pop is reported as
            // "sound pop: clip 1".
            if (ClipName(clips[i], fmt::format("{}: clip {}", where, i), problems, clip))
                sound.clips.emplace_back(clip);
        }
        // A sound with an empty list is kept and is no problem here; AudioAssistant::Shot stays
        // quiet for it.
        out.push_back(std::move(sound));
    }
}

void ReadTracks(const nlohmann::json& j, const std::string& file, Engine::ContentProblems& problems,
                std::vector<MusicTrack>& out) {
    if (!j.is_object()) {
        problems.Add(fmt::format("{}: field tracks: expected an object of track names, got {}", file,
                                 Engine::DescribeJson(j)));
        return;
    }
    for (const auto& [name, clip] : j.items()) {
        std::string clipName;
        // A track has exactly one clip, so a bad name drops the track, where a sound would lose
        // just that clip.
        if (ClipName(clip, fmt::format("{}: track {}", file, name), problems, clipName))
            out.push_back({name, Engine::AudioClip(clipName)});
    }
}

} // namespace

AudioLibrary AudioLibrary::Parse(std::string_view text, const std::string& file) {
    Engine::ContentProblems problems;
    AudioLibrary library;
    // Text that does not parse gives no value and skips straight to the throw below.
    if (std::optional<nlohmann::json> j = Engine::ParseContentJson(file, text, problems)) {
        if (!j->is_object()) {
            problems.Add(fmt::format("{}: expected an object with sounds and tracks, got {}", file,
                                     Engine::DescribeJson(*j)));
        } else {
            for (const auto& [key, value] : j->items()) {
                if (key == "sounds")
                    ReadSounds(value, file, problems, library.sounds);
                else if (key == "tracks")
                    ReadTracks(value, file, problems, library.tracks);
                else
                    problems.Add(fmt::format("{}: unknown field '{}' (expected sounds, tracks)", file, key));
            }
        }
    }
    // Has to come after all the reading: until here the library may lack entries that were
    // refused, and returning it earlier would pass those gaps on unnoticed.
    problems.ThrowIfAny(fmt::format("{} cannot be read", file));
    return library;
}

AudioLibrary AudioLibrary::Read(const std::filesystem::path& dataDir) {
    const Engine::Resources resources(dataDir);
    // The full path is for messages only; the reading below goes through the resource name.
    const std::string file = (dataDir / kResource).generic_string();
    // A data folder without sounds plays silent; one whose sound table cannot be read is refused.
    // Only a file that is not there at all: one that is there but is refused (a link out, a folder) says so.
    std::error_code ec;
    // symlink_status looks at the link itself and does not follow it. A link whose target is gone
    // thus still counts as there and goes on to ReadContent, where exists() on the plain path
    // would take it for a missing file and play silent.
    if (!std::filesystem::exists(std::filesystem::symlink_status(resources.folder() / kResource, ec)))
        return {};
    std::string why;
    const std::optional<std::string> text = resources.ReadContent(kResource, why);
    // The reason for the refusal goes into the same kind of error that Parse throws, so callers
    // handle an unreadable file and a faulty one alike.
    if (!text)
        throw Engine::ContentError(fmt::format("{} cannot be read", file),
                                   {fmt::format("{}: {}", file, why)});
    return Parse(*text, file);
}

} // namespace Zelk
