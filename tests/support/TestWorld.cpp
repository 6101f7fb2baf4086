/*
 * Advances the test world in whole frames, by count, by time or until a condition holds; the
 * time-based run goes through the frame-counted one.
 */
#include "support/TestWorld.h"

#include <cmath>

namespace Zelk::Testing {

void TestWorld::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        world.Step();
}

void TestWorld::RunSeconds(double seconds) {
    const double dt = world.options().fixedDeltaTime;
    // Taking 1e-9 off keeps a quotient such as 60.0000000001 from costing an extra, 61st frame.
    RunFrames(static_cast<int>(std::ceil(seconds / dt - 1e-9)));
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds costs no frame.
        if (condition())
            return true;
        world.Step();
    }
    return condition();
}

} // namespace Zelk::Testing
