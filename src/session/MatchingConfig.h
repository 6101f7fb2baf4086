#pragma once

#include "session/Combinations.h"
#include "session/Mix.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// The session's authored matching tables: the square switch and the match-shape table
// (config/combinations.json) and the power-up mix table (config/mixes.json). Read once per process and
// shared read-only by every world; each session takes its copy when it is created.
struct MatchingConfig {
    bool squareCombination = true;
    std::vector<Combinations> combinations; // sorted by priority
    std::vector<Mix> mixes;                 // in file order: the first row of a pair is the one used

    // Both readers add one line "FILE: entry N: FIELD: what was expected" per problem to `errors` and keep
    // what they read into `into` only when the whole file is clean, so a broken file never leaves half a
    // table behind. `chipNames`, when not empty, are the chip-type names the rows may use.
    static void ParseCombinations(std::string_view text, const std::string& fileName,
                                  const std::vector<std::string>& chipNames, MatchingConfig& into,
                                  std::vector<std::string>& errors);
    static void ParseMixes(std::string_view text, const std::string& fileName,
                           const std::vector<std::string>& chipNames, MatchingConfig& into,
                           std::vector<std::string>& errors);

    // Both files of a data folder; throws std::runtime_error listing every problem.
    static MatchingConfig Read(const std::filesystem::path& dataDir,
                               const std::vector<std::string>& chipNames);

    // The tables of the data folder the game data was loaded from (GameData::Load), checked against its chip
    // catalogue and read on the first call; no tables (and squares on) while no game data is loaded. Throws
    // as Read does, and a later call tries again.
    static const MatchingConfig& Loaded();
    // Makes tables already read (the game's content set, from the folder of the game data) the ones Loaded
    // gives; once tables are loaded they stay.
    static void Keep(std::shared_ptr<const MatchingConfig> tables);
};

} // namespace Zelk
