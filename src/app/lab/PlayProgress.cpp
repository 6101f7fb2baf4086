#include "app/lab/PlayProgress.h"

#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <unistd.h>

namespace Zelk::LabCommands {

PlayProgress::PlayProgress(bool quiet)
    : quiet_(quiet), tty_(isatty(fileno(stderr)) != 0), started_(std::chrono::steady_clock::now()) {}

void PlayProgress::operator()(int done, int total) {
    if (quiet_)
        return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    // Nothing to tell before a play has ended: no rate, so no time left.
    if (!shown_ && (done == 0 || elapsed < 1) && done < total)
        return;
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const double share = total > 0 ? 100.0 * done / total : 100;
    const std::string line =
        done == total
            ? fmt::format("{}/{} plays (100%) in {:.0f} s, {:.1f} plays/s", done, total, elapsed, rate)
            : fmt::format("{}/{} plays ({:.0f}%)  {:.1f} plays/s  about {:.0f} s left", done, total, share,
                          rate, (total - done) / rate);
    if (done == total && !shown_ && elapsed < 1)
        return; // over before it was worth a line
    if (tty_) {
        fmt::print(stderr, "\r{:<64}", line);
        if (done == total)
            fmt::print(stderr, "\n");
    } else if (done == total || elapsed - lastPrinted_ >= 2) {
        // Into a log, a line every two seconds rather than a redraw.
        fmt::print(stderr, "{}\n", line);
        lastPrinted_ = elapsed;
    }
    shown_ = true;
    std::fflush(stderr);
}

} // namespace Zelk::LabCommands
