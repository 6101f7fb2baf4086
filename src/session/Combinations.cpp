#include "session/Combinations.h"

#include "session/Solution.h"

#include <algorithm>

namespace Zelk {

bool Combinations::Matches(const Solution& solution) const {
    // A square row stands for every square match, so its line fields (minCount included) are not read.
    if (square)
        return solution.q;
    return (!horizontal || solution.h) && (!vertical || solution.v) && solution.count >= minCount;
}

void Combinations::Sort(std::vector<Combinations>& rows) {
    std::sort(rows.begin(), rows.end(),
              [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; });
}

} // namespace Zelk
