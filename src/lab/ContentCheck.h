#pragma once

#include "game/ContentReport.h"

#include <filesystem>

namespace Zelk::Lab {

// What `zelk-lab check` found in a data folder: problems that stop the game from loading it, and what the
// rules cope with at play but an author should look at. Each line names the file, the entry and the field.
using CheckReport = ContentReport;

// Reads the folder's content set as the game does, uncached, with every problem collected instead of
// stopping at the first, and what only the desktop game reads (art, sound recipes). Component types must be
// registered before (GameStart::RegisterAll).
CheckReport CheckContent(const std::filesystem::path& dataDir);

} // namespace Zelk::Lab
