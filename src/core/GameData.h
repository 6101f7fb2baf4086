#pragma once

#include "core/ChipInfo.h"
#include "core/GameParameters.h"
#include "core/Level.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Zelk {

// The game's own content, loaded once per process and then shared read-only by every world (the bot runs
// worlds side by side on threads): the levels and the tuning values.
class GameData {
public:
    std::filesystem::path dataDir;
    Level::Table levels;
    GameParameters parameters;
    // The chip catalogue (config/chipInfos.json), which the session carries as `chipInfos`.
    std::vector<ChipInfo> chipInfos;
    // What the rules cope with but an author should look at (see LevelFile).
    std::vector<std::string> warnings;

    // Loads <dataDir>/levels, config/parameters.json and config/chipInfos.json on the first call; later
    // calls return the same data. Throws std::runtime_error listing every problem when the content cannot be
    // read (and a later call tries again), std::logic_error when asked for another folder than the one
    // loaded.
    static const GameData& Load(const std::filesystem::path& dataDir);
    // Makes data already read (the game's content set) the process's game data, as Load would; the same
    // folder again keeps the first. Throws std::logic_error for another folder than the one loaded.
    static const GameData& Keep(std::shared_ptr<const GameData> data);
    // Throws std::logic_error before a successful Load.
    static const GameData& Get();
    static const GameData* TryGet();

    // Reads a data folder without keeping it: the content check and tests of broken content use this.
    // Throws std::runtime_error as Load does.
    static GameData Read(const std::filesystem::path& dataDir);
};

} // namespace Zelk
