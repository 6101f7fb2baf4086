#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The whole file as bytes; nothing when it cannot be opened or read. Every content reader starts here, so
// the callers only decide how to word the problem.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

} // namespace Engine
