#pragma once

#include "lab/LabLevel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk::Lab {

struct SoakOptions {
    int plays = 1000; // in all, spread evenly over the levels (rounded up to whole plays per level)
    int jobs = 0;     // 0: one thread per core
    std::uint64_t seed = 1;
    double temperature = 20; // the bot varies its moves, so plays of one level go different ways
};

// Heap in use, in bytes, with and without a world of one level: measured on the calling thread with no
// other world alive, so the figures belong to that world alone.
struct WorldMemory {
    std::string level;
    std::int64_t atStart = 0;  // the board built
    std::int64_t atEnd = 0;    // the end page shown, before the world goes
    std::int64_t leftOver = 0; // once the world is gone
};

// The first breach: which play, where, and what broke.
struct SoakBreach {
    std::string level;
    std::size_t levelIndex = 0; // into the levels given
    std::uint64_t seed = 0;
    std::int64_t frame = 0;
    std::vector<std::string> breaches;
};

struct SoakReport {
    int plays = 0; // plays finished (all of them unless there was a breach)
    int wins = 0;
    std::int64_t frames = 0;
    std::int64_t heapBefore = 0; // heap in use before the first world and after the last
    std::int64_t heapAfter = 0;
    std::vector<WorldMemory> first; // per level, before the soak
    std::vector<WorldMemory> last;  // per level, after it
    std::optional<SoakBreach> breach;
};

// A long run of bot plays over many levels, looking for what breaks rather than for figures of play:
// the board's frame checks run after every frame and all its checks at every still board (LabWorld),
// every play must end in the win or the lose page within the frame limit, and the memory a world takes
// is measured on each level before the soak and after it. The plays are a play test's (Playtest: on
// threads, play i of a level with seed S + i); the run stops at the first breach.
class Soak {
public:
    // `progress(done, total)` is called on the calling thread about ten times a second and at the end.
    static SoakReport Run(const Engine::Content& content, const std::vector<LabLevel>& levels,
                          const SoakOptions& options,
                          const std::function<void(int done, int total)>& progress = {});

    // Heap in use by the process now (the sanitizer's count in a sanitizer build).
    static std::int64_t HeapInUse();
};

} // namespace Zelk::Lab
