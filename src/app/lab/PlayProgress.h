#pragma once

#include <chrono>

namespace Zelk::LabCommands {

// The progress line of play and soak: redrawn in place on a terminal, a line every two seconds into a log.
class PlayProgress {
public:
    PlayProgress();

    void operator()(int done, int total);

private:
    bool tty_;
    std::chrono::steady_clock::time_point started_;
    double lastPrinted_ = -100;
};

} // namespace Zelk::LabCommands
