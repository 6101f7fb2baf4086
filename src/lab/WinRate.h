#pragma once

namespace Zelk::Lab {

// A level's share of won plays with its 95 % Wilson score interval: at 50 plays and 70 % won the true
// rate lies anywhere from 56 % to 81 %, so a bar alone overstates what a short run knows. Only the plays
// that ended count: one that never did is a fault to look at, not a win or a loss.
struct WinRate {
    int wins = 0;
    int plays = 0;
    double rate = 0;
    double low = 0;
    double high = 1; // nothing played: anything is possible

    static WinRate Of(int wins, int plays);

    // Off the designed curve beyond chance: the whole interval lies more than `tolerance` from `designed`.
    // A level whose interval still reaches into the band may be right where it was meant to be.
    bool OffCurve(double designed, double tolerance = kTolerance) const;
    // Within `tolerance` of `designed` as far as the plays can tell: the interval reaches into the band.
    bool WithinCurve(double designed, double tolerance = kTolerance) const {
        return !OffCurve(designed, tolerance);
    }

    static constexpr double kTolerance = 0.10;      // the designed curve's band: ± 10 points
    static constexpr double kZ = 1.959963984540054; // 95 % of a normal distribution within ± kZ
};

// How a win rate moved from an earlier run, with the 95 % interval of the difference (Newcombe's hybrid of
// the two Wilson intervals): a change whose interval holds 0 may be chance alone.
struct WinRateChange {
    double change = 0;
    double low = -1;
    double high = 1;

    static WinRateChange Between(const WinRate& before, const WinRate& now);
    bool Real() const { return low > 0 || high < 0; }
};

} // namespace Zelk::Lab
