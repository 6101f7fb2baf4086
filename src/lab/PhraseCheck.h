#pragma once

#include "lab/ContentCheck.h"

#include <filesystem>
#include <vector>

namespace Engine {
class Content;
class Prefab;
} // namespace Engine

namespace Zelk::Lab {

// The phrase files against what the content asks of them: every offered language has a readable file, and
// every key a localized label or a component that builds keys (INeedLocalization) uses has a phrase in
// each of them.
// `panels` are further object trees that use phrases (the pages' panels).
void CheckPhrases(const Engine::Content& content, const std::filesystem::path& dataDir, CheckReport& report,
                  const std::vector<const Engine::Prefab*>& panels = {});

} // namespace Zelk::Lab
