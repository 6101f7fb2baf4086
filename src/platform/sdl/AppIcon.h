#pragma once

#include "platform/sdl/ArtBook.h"
#include "platform/sdl/Pixmap.h"

#include <filesystem>
#include <string>

namespace Zelk::Sdl {

// The game's icon for the desktop's menu, painted from the game's own art: four chips of different
// colours on a square of board cells, so it changes with the art direction and needs no picture file.
class AppIcon {
public:
    static Pixmap Paint(const ArtBook& art, int size);
    // Writes the icon as a PNG; on failure `error` says why.
    static bool Save(const ArtBook& art, int size, const std::filesystem::path& file, std::string& error);
};

} // namespace Zelk::Sdl
