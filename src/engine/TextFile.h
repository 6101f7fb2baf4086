#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// Content files are small (the largest shipped one is a few kilobytes); anything bigger is not one.
inline constexpr std::uintmax_t kMaxContentFileSize = 1 << 20;

// What is at a path, as far as reading it whole goes: a device or a pipe has no end and a folder no text,
// so only a regular file (or a link to one) is read.
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOf(const std::filesystem::path& file);

// Why what is at `file` is not a file to read: "no such file", "it is a folder, not a file", "not a regular
// file (a device, a pipe or a socket)"; empty for a regular file.
std::string NotAFile(const std::filesystem::path& file);

// The whole file as bytes; nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// The whole of a regular file of at most `maxSize` bytes, or nothing with the reason in `why`: "cannot be
// read (no such file)", "cannot be read: it is a folder, not a file", "cannot be read: not a regular file
// (...)", "expected a file of at most N bytes, found M", "cannot be read". Every content
// reader starts here (data-folder files through Resources::ReadContent), so the callers only decide how to
// word the problem.
std::optional<std::string> ReadContentFile(const std::filesystem::path& file, std::string& why,
                                           std::uintmax_t maxSize = kMaxContentFileSize);

} // namespace Engine
