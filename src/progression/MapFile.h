#pragma once

#include "progression/MapPiece.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentNames;
}

namespace Zelk {

// The level map's file (data/map.json, docs/map-format.md), read strictly: every problem is reported with
// the file, the piece and the field, and a map with problems is not used at all.
class MapFile {
public:
    struct Result {
        std::optional<MapSettings> value;
        std::vector<std::string> errors;
    };

    // `names` checks the sprite names against the content when given (the fuzzer has none).
    static Result Parse(std::string_view text, const std::string& file, const Engine::ContentNames* names);
};

} // namespace Zelk
