#pragma once

#include "lab/Playtest.h"
#include "lab/WinRate.h"

#include <map>
#include <string>
#include <vector>

namespace Zelk::Lab {

// The designers' report of a play test as one HTML page that needs nothing else: no network, no script,
// the charts drawn as inline SVG. It shows the win rate per level with its 95 % interval against the
// designed curve (each level's `ai_difficult`, the win rate its designer aimed the bot at), and names the
// levels whose interval lies wholly outside the design ± 10 points; the stars per level; what was left of
// the limit when the target was reached; and a table of every figure.
class PlaytestReport {
public:
    static std::string Html(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                            const ReportRun& run);
};

} // namespace Zelk::Lab
