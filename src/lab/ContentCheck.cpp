#include "lab/ContentCheck.h"

#include "game/ContentSet.h"
#if ZELK_HAVE_SDL
#include "platform/sdl/DesktopContent.h"
#endif
#include "engine/ContentProblems.h"

#include <fmt/format.h>

namespace Zelk::Lab {

CheckReport CheckContent(const std::filesystem::path& dataDir) {
    // The game's own content set, read afresh: what it reports is what the game refuses at start.
    const ContentSet set(dataDir);
    CheckReport report = set.report();
    if (!std::filesystem::is_directory(dataDir))
        return report;
#if ZELK_HAVE_SDL
    // What only the desktop game reads, the way it reads it: the art direction and the sound recipes.
    for (std::string& problem : Sdl::DesktopContent::Read(set).problems)
        report.errors.push_back(std::move(problem));
#endif
    return report;
}

} // namespace Zelk::Lab
