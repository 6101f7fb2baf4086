#pragma once

#include "game/ContentReport.h"

#include <filesystem>

namespace Engine {
class Content;
}

namespace Zelk {
class GameData;
struct MatchingConfig;
} // namespace Zelk

namespace Zelk {

// What the game would quietly skip at play: a chip kind of the catalogue without its templates, a match
// shape or the debug panel's "Add a bomb" that would make such a kind, a mix row whose first kind does
// not offer the operation it names.
void CheckPowerupContent(const Engine::Content& content, const GameData& data, const MatchingConfig& matching,
                         const std::filesystem::path& dataDir, ContentReport& report);

} // namespace Zelk
