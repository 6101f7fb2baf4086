#include "engine/TextFile.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

FileKind KindOf(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::directory)
        return FileKind::Folder;
    if (!std::filesystem::exists(status))
        return FileKind::Missing;
    return status.type() == std::filesystem::file_type::regular ? FileKind::Regular : FileKind::Other;
}

namespace {

std::string NotAFile(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
        return "no such file";
    case FileKind::Folder:
        return "it is a folder, not a file";
    case FileKind::Other:
        return "not a regular file (a device, a pipe or a socket)";
    case FileKind::Regular:
        break;
    }
    return {};
}

} // namespace

std::string NotAFile(const std::filesystem::path& file) {
    return NotAFile(KindOf(file));
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& file, std::string& why,
                                           std::uintmax_t maxSize) {
    // Not a device, a pipe or a folder: those have no end, or no size to check.
    if (const FileKind kind = KindOf(file); kind != FileKind::Regular) {
        why =
            kind == FileKind::Missing ? "cannot be read (no such file)" : "cannot be read: " + NotAFile(kind);
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = "cannot be read";
        return std::nullopt;
    }
    if (size > maxSize) {
        why = fmt::format("expected a file of at most {} bytes, found {}", maxSize, size);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Room for the size found and one byte more: a file that has grown meanwhile is read on to one byte
    // past the cap, so it is still refused. (Room for the whole cap would be zeroed for every file read.)
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.bad() && text.size() > size && text.size() <= maxSize) {
        std::string more(static_cast<std::size_t>(maxSize) + 1 - text.size(), '\0');
        in.read(more.data(), static_cast<std::streamsize>(more.size()));
        more.resize(static_cast<std::size_t>(in.gcount()));
        text += more;
    }
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    if (text.size() > maxSize) {
        why = fmt::format("expected a file of at most {} bytes, found more", maxSize);
        return std::nullopt;
    }
    return text;
}

} // namespace Engine
