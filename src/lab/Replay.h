#pragma once

#include "core/RulesVersion.h"
#include "lab/LabLevel.h"
#include "lab/LabWorld.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk::Lab {

// A recorded session: what went into the world frame by frame, and what the board looked like every
// 60 frames, so that replaying the input alone can tell where a changed game first goes another way.
struct Replay {
    // 2: the rules version it was recorded under. A replay of version 1 is still recognised, to say that
    // it carries none.
    static constexpr int kVersion = 2;
    static constexpr int kCheckpointFrames = 60;
    // Replays are small; anything bigger is not one.
    static constexpr std::uintmax_t kMaxFileSize = 64u << 20;

    // The state a checkpoint keeps: the counters by name and a hash per board layer, so a mismatch can
    // say what differs.
    using Checkpoint = nlohmann::ordered_json;

    std::string contentHash;
    int rulesVersion = Zelk::rulesVersion; // the rules of seeded play it was recorded under
    LabLevel level;
    std::uint64_t seed = 1;
    double frameTime = LabWorld::kFrameTime;
    std::int64_t frames = 0; // frames stepped in all
    std::map<std::int64_t, FrameInput> inputs;
    std::map<std::int64_t, Checkpoint> checkpoints;
    nlohmann::ordered_json finalState;

    // What a checkpoint holds for the world's current state.
    static Checkpoint Take();
    // A hash of the data folder's files that a headless game loads (levels, tuning, templates, clips,
    // scenes, interface and phrases; not the desktop's art and sound recipes), by path and content.
    static std::string ContentHash(const std::filesystem::path& dataDir);

    // The bot plays the level and every frame's input and checkpoint is kept.
    static Replay Record(const Engine::Content& content, const std::filesystem::path& dataDir,
                         const LabLevel& level, std::uint64_t seed, double temperature = 0);

    nlohmann::ordered_json ToJson() const;
    // Strict: every field is checked, and a problem throws std::runtime_error naming the file, the entry
    // and the field. A replay names no file to read or write; a level file travels inside it as text.
    // One recorded under other rules than this build's (or before replays carried them) is refused first,
    // naming both rules versions, since it could only go another way.
    static Replay FromJson(const std::string& text, const std::string& fileName);
    static Replay Load(const std::filesystem::path& file);
};

// How replaying went.
struct ReplayOutcome {
    bool ok = true;
    std::int64_t frame = 0;         // the first frame whose checkpoint differed
    std::vector<std::string> diffs; // "score: recorded 120, replayed 150"
    nlohmann::ordered_json finalState;
};

// Replays the inputs alone (never the bot) in a fresh world, checking every checkpoint as it comes.
ReplayOutcome RunReplay(const Engine::Content& content, const Replay& replay);

} // namespace Zelk::Lab
