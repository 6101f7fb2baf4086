#pragma once

#include "lab/Playtest.h"
#include "lab/PlaytestBaseline.h"
#include "lab/WinRate.h"

#include <map>
#include <string>
#include <vector>

namespace Zelk::Lab {

// The designers' report of a play test as one HTML page that needs nothing else: no network, no script,
// the charts drawn as inline SVG. It shows the win rate per level with its 95 % interval against the
// designed curve (each level's `ai_difficult`, the win rate its designer aimed the bot at), and names the
// levels whose interval lies wholly outside the design ± 10 points; the stars per level; what was left of
// the limit when the target was reached; a table of every figure; and a section per level: its comment,
// limit and stars, a histogram of its scores against the star scores, what was left at a loss and the
// losing seeds to record.
class PlaytestReport {
public:
    // With a baseline, each level's win rate is compared with the earlier run's, the change with its
    // interval, and the levels that moved beyond chance are named at the top.
    static std::string Html(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                            const ReportRun& run, const PlaytestBaseline* baseline = nullptr);
};

} // namespace Zelk::Lab
