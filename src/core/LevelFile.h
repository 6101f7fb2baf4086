#pragma once

#include "core/Level.h"
#include "core/LevelProfile.h"
#include "engine/TextFile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// Reader of the level files (docs/level-format.md): one JSON file per level under levels/, in the order
// of levels/index.json. Every problem is one line "FILE: level N: FIELD: what was expected".
//
// Errors are what cannot be read at all; warnings are what the rules cope with at play but an author
// most likely did not mean (a teleport into no cell, a colour the level never brings).
class LevelFile {
public:
    struct Result {
        std::optional<LevelProfile> profile; // only when there are no errors
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    struct IndexResult {
        Level::Table levels;              // every level that read cleanly, under its number
        std::map<int, std::string> files; // the file of each of them, as messages name it
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    // `levelNumber` names the level in messages and becomes the profile's `level`; 0 for unknown ("level ?").
    static Result Parse(std::string_view text, const std::string& fileName, int levelNumber);

    // A file on its own: its level number is the first run of digits in its name ("007.json" is level 7).
    static Result Load(const std::filesystem::path& path);

    // All levels of a data folder: <dataDir>/levels/index.json lists the files, and a level's number is
    // its place in that list. A level that fails keeps its number, so the ones after it do not move.
    static IndexResult LoadLevelIndex(const std::filesystem::path& dataDir);
    // The same for the text of an index; the files it lists are read from <dataDir>/levels.
    static IndexResult ParseLevelIndex(std::string_view text, const std::filesystem::path& dataDir);

    static int NumberFromFileName(const std::filesystem::path& path);

    // Level files are small; anything bigger is not one.
    static constexpr std::uintmax_t maxFileSize = Engine::kMaxContentFileSize;
};

} // namespace Zelk
