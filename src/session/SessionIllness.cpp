// Weed spreading: after every player swap in which no weed was destroyed, one more weed grows once the
// board has settled. Where it grows is the weeds' own business (Weed::Grow).
#include "blockers/Weed.h"
#include "core/Utils.h"
#include "engine/Routine.h"
#include "session/SessionAssistant.h"

#include <functional>

namespace Zelk {

Engine::Routine SessionAssistant::IllnessRoutine() {
    Weed::lastWeedCrush = swapEvent;
    Weed::seed = 0;
    std::int32_t accounted = swapEvent; // the swap count growth was last looked at for
    co_await Engine::Seconds(1);

    // Named, not built in the awaited call (see the routine rules in docs/engine.md).
    const std::function<bool()> swapped = [this, &accounted] { return accounted < swapEvent; };
    // Settled means the cascade is over, not only that no chip is busy: in the moment between a swap and
    // the scan that finds its match every chip rests, and a weed that match destroys must still stop the
    // growth.
    const std::function<bool()> settled = [this] { return CanIWait() && !ScanPending(); };
    while (Weed::AnyOnBoard()) {
        co_await Utils::WaitFor(swapped, 0.1f);
        accounted = swapEvent;
        co_await Utils::WaitFor(settled, 0.1f);
        if (Weed::lastWeedCrush < swapEvent) {
            Weed::seed += swapEvent - Weed::lastWeedCrush;
            Weed::lastWeedCrush = swapEvent;
        }
        Weed::Grow();
    }
}

} // namespace Zelk
