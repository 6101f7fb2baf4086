#include "lab/WinRate.h"

#include <algorithm>
#include <cmath>

namespace Zelk::Lab {

WinRate WinRate::Of(int wins, int plays) {
    WinRate r;
    r.wins = wins;
    r.plays = plays;
    if (plays <= 0)
        return r;
    const double n = plays;
    const double p = static_cast<double>(wins) / n;
    const double z2 = kZ * kZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    r.rate = p;
    // All won or none: the interval ends at the rate itself, not a rounding away from it.
    r.low = wins == 0 ? 0.0 : std::clamp(centre - half, 0.0, p);
    r.high = wins == plays ? 1.0 : std::clamp(centre + half, p, 1.0);
    return r;
}

bool WinRate::OffCurve(double designed, double tolerance) const {
    // A hair of slack, so that a level's designed 0.7 read as a float (0.69999999) and a bound landing on
    // the band's edge are not told apart by rounding.
    constexpr double kSlack = 1e-9;
    return plays > 0 && (low > designed + tolerance + kSlack || high < designed - tolerance - kSlack);
}

WinRateChange WinRateChange::Between(const WinRate& before, const WinRate& now) {
    WinRateChange c;
    c.change = now.rate - before.rate;
    if (before.plays <= 0 || now.plays <= 0)
        return c;
    c.low = c.change - std::hypot(now.rate - now.low, before.high - before.rate);
    c.high = c.change + std::hypot(now.high - now.rate, before.rate - before.low);
    return c;
}

} // namespace Zelk::Lab
