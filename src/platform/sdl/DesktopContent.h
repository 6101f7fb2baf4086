#pragma once

#include "platform/sdl/ArtBook.h"
#include "platform/sdl/SoundBook.h"

#include <string>
#include <vector>

namespace Zelk {
class ContentSet;
}

namespace Zelk::Sdl {

// What only the desktop game reads of a data folder, beside the content set: the art direction (art.json),
// the sound recipes (audio.json, which a folder may leave out) and, against those recipes and the WAVs of
// audio/, the clip names of the sound table (config/audio.json). `zelk-lab check` reports these problems
// and the desktop game refuses to start on them.
struct DesktopContent {
    ArtBook art;
    SoundBook sounds;
    std::vector<std::string> problems;

    static DesktopContent Read(const ContentSet& set);
};

} // namespace Zelk::Sdl
