#include "app/lab/PlayProgress.h"

#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <unistd.h>

namespace Zelk::LabCommands {

PlayProgress::PlayProgress()
    : tty_(isatty(fileno(stderr)) != 0), started_(std::chrono::steady_clock::now()) {}

void PlayProgress::operator()(int done, int total) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    const std::string line =
        fmt::format("{}/{} plays  {:.1f} plays/s  {:.0f} s left", done, total, rate, left);
    if (tty_) {
        fmt::print(stderr, "\r{:<60}", line);
        if (done == total)
            fmt::print(stderr, "\n");
    } else if (done == total || elapsed - lastPrinted_ >= 2) {
        // Into a log, a line every two seconds rather than a redraw.
        fmt::print(stderr, "{}\n", line);
        lastPrinted_ = elapsed;
    }
    std::fflush(stderr);
}

} // namespace Zelk::LabCommands
