#pragma once

#include "game/ContentReport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk {
class GameData;
struct HintTable;
struct LevelProfile;
struct PhraseBook;
} // namespace Zelk

namespace Zelk {

// What of a level a first-time hint may explain, in a fixed order: "Jelly" (built on jelly levels),
// "Jam" (on jam levels), "Teleport", the blockers of the blocks layer ("Block", "Branch", "Weed") and the
// chip kinds other than plain chips that the level places ("Stone", "Sugar", "ColorBomb" ...), and
// "Sugar" for a level whose target brings sugar drops.
std::vector<std::string> LevelElements(const LevelProfile& level);

// The hints against the levels: the first level (in play order) that brings an element must have a hint
// naming it, at that very level; a hint names a level of the index, an element some board may have, a
// sprite of the content and a title and a text in every phrase file. Whatever has no file has no hints,
// and every element brought is reported.
void CheckHintContent(const Engine::Content& content, const GameData& data, const HintTable& hints,
                      const PhraseBook* phrases, const std::filesystem::path& dataDir, ContentReport& report);

} // namespace Zelk
