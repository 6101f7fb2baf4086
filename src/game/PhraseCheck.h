#pragma once

#include "game/ContentReport.h"
#include "ui/PhraseDocument.h"

#include <filesystem>
#include <vector>

namespace Engine {
class Content;
class Prefab;
class Resources;
} // namespace Engine

namespace Zelk {

// The phrase files of a data folder (languages/<language>.xml), each through the one content reader; a
// file that is there but cannot be read (a link out of the folder, too big) or is broken adds its lines to
// `errors`. `dataDir` is the folder as messages name it.
PhraseBook ReadPhraseBook(const Engine::Resources& resources, const std::filesystem::path& dataDir,
                          std::vector<std::string>& errors);

// The phrase files against what the content asks of them: every offered language has a file, and every
// key a localized label or a component that builds keys (INeedLocalization) uses has a phrase in each of
// them. `panels` are further object trees that use phrases (the pages' panels).
void CheckPhrases(const Engine::Content& content, const PhraseBook& book,
                  const std::filesystem::path& dataDir, ContentReport& report,
                  const std::vector<const Engine::Prefab*>& panels = {});

} // namespace Zelk
