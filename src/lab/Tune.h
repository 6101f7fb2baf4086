#pragma once

#include "lab/LabLevel.h"
#include "lab/Playtest.h"
#include "lab/WinRate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk::Lab {

struct TuneOptions {
    int plays = 100;        // plays of each seed set
    std::uint64_t seed = 1; // the tuning set is seeds seed … seed + plays − 1; the confirming set follows it
    double temperature = 0;
    int jobs = 0;
    std::function<LabSetup()> setup;
};

// One field of a level file a tune changed.
struct TunedField {
    std::string name; // as the level file names it: "limit", "firstStarScore", ...
    int before = 0;
    int after = 0;
};

struct TuneResult {
    double designed = 0; // the level's ai_difficult
    std::shared_ptr<const LevelProfile> tuned;
    std::vector<TunedField> changes;
    WinRate was;                  // as the level stands, on the tuning seeds
    WinRate now;                  // with the changes, on the tuning seeds
    WinRate confirmed;            // with the changes, on the confirming seeds
    double threeOfWins = 0;       // share of the wins with three stars, with the changes, on the tuning seeds
    std::vector<std::string> why; // what was tried and why, one line each
    int plays = 0;                // plays in all

    // The design lies within the interval of both seed sets.
    bool Holds() const;
};

// Brings a level's bot win rate to its designed `ai_difficult`: the limit (moves or seconds) on a level
// with a target, the first star on a score level (won once its score reaches the first star by the end),
// then the stars, so that about a third of the wins have three. It measures on one seed set and confirms
// on a second, disjoint one, so the fit is not a fit to the seeds alone.
class Tune {
public:
    static TuneResult Level(const Engine::Content& content, const LabLevel& level,
                            const TuneOptions& options);

    // The level file's text with `changes` written in and everything else as it stood (spacing, order,
    // comments in the board). Throws std::runtime_error when a field is not found once at the top level.
    static std::string Apply(const std::string& text, const std::vector<TunedField>& changes);
};

} // namespace Zelk::Lab
