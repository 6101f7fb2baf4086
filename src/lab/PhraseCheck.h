#pragma once

#include "lab/ContentCheck.h"

#include <filesystem>

namespace Engine {
class Content;
}

namespace Zelk::Lab {

// The phrase files against what the content asks of them: every offered language has a readable file, and
// every key a localized label or a component that builds keys (INeedLocalization) uses has a phrase in
// each of them.
void CheckPhrases(const Engine::Content& content, const std::filesystem::path& dataDir, CheckReport& report);

} // namespace Zelk::Lab
