#pragma once

#include "lab/Playtest.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk::Lab {

// A play test split over machines: each shard plays its share of every level's plays and writes them to
// a shard file; merging the files of all shards gives the results of one run over all plays, play by play
// in the same order, so the same report comes out.
struct PlaytestShard {
    std::string contentHash;        // of the data folder the plays ran on
    PlaytestOptions options;        // plays, seed, temperature, shard and shards
    nlohmann::ordered_json profile; // the profile every play started from
    std::vector<LevelPlays> levels;
    std::string build;                     // the build identity of the zelk-lab that played
    int rulesVersion = Zelk::rulesVersion; // the rules of seeded play it was played under

    // A shard file takes some 300 bytes a play; a file above this is no shard (or one too big to join).
    static constexpr std::uintmax_t kMaxFileSize = 256u << 20;

    // "K/N" with 1 ≤ K ≤ N ≤ 100000; nothing with `why` otherwise.
    static std::optional<std::pair<int, int>> ParseSpec(std::string_view text, std::string& why);

    nlohmann::ordered_json ToJson() const;
    // A shard file is outside input: every field is checked, and a problem names the file and the field
    // (`a.json: levels[2].results[7].score: expected a whole number, got string "x"`). Throws
    // std::runtime_error with that line.
    static PlaytestShard FromJson(std::string_view text, const std::string& file);

    // Joins the shards of one run: same rules version, build, content, plays, seed, temperature, profile and
    // levels, every shard 1 … N exactly once. Builds may play differently, so shards of other builds are
    // refused unless `anyBuild` (then the merged build names them all); shards of other rules versions never
    // join. Throws std::runtime_error naming the file and what does not fit.
    static PlaytestShard Merge(const std::vector<PlaytestShard>& shards,
                               const std::vector<std::string>& files, bool anyBuild = false);

    static constexpr const char* kFormat = "zelk-playtest-shard";
    static constexpr int kVersion = 4; // 2: the build that played; 3: what was left at a loss, the level's
                                       // limit, stars and comment; 4: the rules version
};

} // namespace Zelk::Lab
