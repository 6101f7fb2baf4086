// libFuzzer target for the play test's shard files: any bytes give either a shard or one error line that
// names the file, never a crash, and an accepted shard holds exactly its share of every level's plays.
#include "lab/PlaytestShards.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Zelk::Lab::PlaytestShard shard = Zelk::Lab::PlaytestShard::FromJson(text, "fuzz.json");
        const std::vector<int> share = Zelk::Lab::Playtest::ShardPlays(shard.options);
        for (const Zelk::Lab::LevelPlays& level : shard.levels)
            if (level.plays.size() != share.size())
                std::abort();
        // What was read writes out and reads back the same.
        const Zelk::Lab::PlaytestShard again =
            Zelk::Lab::PlaytestShard::FromJson(shard.ToJson().dump(), "fuzz.json");
        if (again.ToJson() != shard.ToJson())
            std::abort();
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).rfind("fuzz.json: ", 0) != 0)
            std::abort();
    }
    return 0;
}
