#pragma once

#include "game/ContentReport.h"

#include <filesystem>
#include <vector>

namespace Engine {
class Content;
class Prefab;
} // namespace Engine

namespace Zelk {
class GameData;
struct PhraseBook;
struct StoreConfig;
} // namespace Zelk

namespace Zelk {

// The store's content (config/store.json, as the game's content set read it) against what the game would
// take without a word: an offer on a page or a wheel sector naming an item the catalogue does not have,
// an offer for money naming a product that is not sold, a wheel icon that is no sprite, an item without
// its phrases. `data` is null when the tuning did not load (its own problems are reported already).
void CheckStoreContent(const Engine::Content& content, const GameData* data, const StoreConfig& store,
                       const PhraseBook& phrases, const std::vector<const Engine::Prefab*>& panels,
                       const std::filesystem::path& dataDir, ContentReport& report);

} // namespace Zelk
