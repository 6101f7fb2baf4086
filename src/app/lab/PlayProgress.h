#pragma once

#include <chrono>

namespace Zelk::LabCommands {

// The progress line of play, soak and tune: the share done, the plays per second and the time left,
// redrawn in place on a terminal, a line every two seconds into a log. It shows once it can tell the time
// left (a play has ended and a second has passed), and never when `quiet`.
class PlayProgress {
public:
    explicit PlayProgress(bool quiet = false);

    void operator()(int done, int total);

private:
    bool quiet_;
    bool tty_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point started_;
    double lastPrinted_ = -100;
};

} // namespace Zelk::LabCommands
