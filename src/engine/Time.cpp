/*
 * Advances a world's clock by one frame and reads or scales the clock of the world live on the
 * calling thread; without one, World::Current throws.
 */
#include "engine/Time.h"

#include "engine/World.h"

#include <algorithm>

namespace Engine {

void TimeState::Advance(double dt) {
    // Clamped before scaling: at the default maximum and a scale of 2, a dt of 0.5 gives about
    // 0.667.
    const double scaled = std::min(dt, static_cast<double>(maximumDeltaTime)) * timeScale;
    unscaledDeltaTime = static_cast<float>(dt);
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    unscaledTime += dt;
    realtimeSinceStartup += dt;
    ++frameCount;
    if (deltaRuns.empty() || deltaRuns.back().deltaTime != deltaTime) {
        // Dropping the oldest 2048 runs at once spares a shift of the whole list on every new run.
        if (deltaRuns.size() == kMaxDeltaRuns)
            deltaRuns.erase(deltaRuns.begin(), deltaRuns.begin() + kMaxDeltaRuns / 2);
        deltaRuns.push_back({frameCount, deltaTime});
    }
}

float Time::deltaTime() {
    return World::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
float Time::timeScale() {
    return World::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0; deltaTime keeps its value until the next Advance.
    World::Current().time().timeScale = std::max(0.0f, scale);
}
float Time::maximumDeltaTime() {
    return World::Current().time().maximumDeltaTime;
}
double Time::time() {
    return World::Current().time().time;
}
double Time::unscaledTime() {
    return World::Current().time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return World::Current().time().realtimeSinceStartup;
}
std::int64_t Time::frameCount() {
    return World::Current().time().frameCount;
}

} // namespace Engine
