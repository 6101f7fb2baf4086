#pragma once

#include "engine/TextFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The game's read-only data folder. Resources are named relative to it with '/' between folders
// ("languages/English.xml", "config/parameters.json").
//
// A name that could reach outside the folder is refused: an empty or absolute name, any ".." part, a NUL
// character, and any name whose real path (symlinks followed) is not inside the folder's real path. The
// game is quiet about it (LoadText gives nothing, Exists is false, the reason is logged at debug level);
// Resolve, for callers that must have the file, throws.
class Resources {
public:
    // The folder's real path is taken once, here. A folder that does not exist is accepted and holds
    // nothing.
    explicit Resources(const std::filesystem::path& dataFolder);

    // The whole file, or nothing when the name is refused or is not a readable file.
    std::optional<std::string> LoadText(std::string_view name) const;

    // The way content files come in: the whole file when the name is accepted and it is a regular file of at
    // most `maxSize` bytes; otherwise nothing, with the reason in `why` ("refused: the name leads outside the
    // data folder", "cannot be read (no such file)", "expected a file of at most N bytes, found M").
    std::optional<std::string> ReadContent(std::string_view name, std::string& why,
                                           std::uintmax_t maxSize = kMaxContentFileSize) const;

    // True when the name is accepted and is a regular file (folders do not count).
    bool Exists(std::string_view name) const;

    // The real path of a file the name stands for. Throws std::runtime_error naming the resource when the
    // name is refused or no such file exists.
    std::filesystem::path Resolve(std::string_view name) const;

    // The names (as LoadText takes them, sorted) of the regular files directly inside a folder whose
    // extension is `extension` (".json" or "json"; empty takes every file). "." is the data folder itself.
    // A refused or missing folder gives an empty list, and files that lead outside are left out (their
    // names go to `refused` when given, so a content reader can say so).
    std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension,
                                       std::vector<std::string>* refused = nullptr) const;

    const std::filesystem::path& folder() const { return root_; }

private:
    struct Located {
        std::filesystem::path path; // the real path, when the name is accepted
        std::string refusal;        // why the name is refused; empty when accepted
    };

    Located Locate(std::string_view name) const;
    bool Inside(const std::filesystem::path& real) const;

    std::filesystem::path root_;
};

} // namespace Engine
