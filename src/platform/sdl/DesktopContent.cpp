/*
 * Loads the art and sound books and collects their problems instead of stopping at the first bad
 * file: a ContentError becomes lines added to one shared list. Clip names are checked last,
 * because they are compared with the parsed recipes. A book that failed to load stays
 * default-constructed, so callers look at the problems before using it.
 */
#include "platform/sdl/DesktopContent.h"

#include "audio/AudioLibrary.h"
#include "game/ContentSet.h"
#include "platform/sdl/ContentBook.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace Zelk::Sdl {

namespace {

// Only ContentError is caught here; any other exception leaves through the caller.
template <class Book>
void Read(const ContentSet& set, const char* name, Book& into, std::vector<std::string>& problems) {
    try {
        into = LoadBook<Book>(set.given() / name);
    } catch (const Engine::ContentError& e) {
        problems.insert(problems.end(), e.problems().begin(), e.problems().end());
    }
}

// A clip of the sound table that is neither a recipe nor a WAV plays nothing, without a word at play.
void CheckClips(const ContentSet& set, const SoundBook& book, std::vector<std::string>& problems) {
    const AudioLibrary* library = set.Find<AudioLibrary>();
    if (!library)
        return;
    std::set<std::string, std::less<>> wavs;
    // The stem drops folder and extension, so audio/pop.wav answers to the clip name pop.
    for (const std::string& file : set.resources().ListFiles("audio", ".wav"))
        wavs.insert(std::filesystem::path(file).stem().string());
    const std::string table = set.Shown("config/audio.json");
    auto check = [&](const std::string& where, const std::string& clip) {
        if (!book.Find(clip) && !wavs.contains(clip))
            problems.push_back(
                fmt::format("{}: {}: \"{}\" is neither a recipe of {} nor a WAV of {}; the game "
                            "would play nothing",
                            table, where, clip, set.Shown("audio.json"), set.Shown("audio")));
    };
    for (const Sound& sound : library->sounds)
        for (std::size_t i = 0; i < sound.clips.size(); ++i)
            check(fmt::format("sound {}: clip {}", sound.name, i), sound.clips[i].name);
    for (const MusicTrack& track : library->tracks)
        check(fmt::format("track {}", track.name), track.track.name);
}

} // namespace

DesktopContent DesktopContent::Read(const ContentSet& set) {
    DesktopContent content;
    // Qualified, because inside this member the plain name Read finds DesktopContent::Read and
    // hides the template.
    Sdl::Read(set, "art.json", content.art, content.problems);
    // A folder without sound recipes plays what WAVs it has.
    if (set.Present("audio.json")) {
        // Art problems are already in the list, so growth is what counts: 2 before and 2 after
        // means the recipes loaded. After a failed load the empty book would make recipe clips
        // look missing.
        const std::size_t before = content.problems.size();
        Sdl::Read(set, "audio.json", content.sounds, content.problems);
        if (content.problems.size() == before)
            CheckClips(set, content.sounds, content.problems);
    }
    return content;
}

} // namespace Zelk::Sdl
