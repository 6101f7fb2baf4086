#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

// The clock of one world. Headless worlds step a fixed frame time, and their unscaled time is that same
// fixed time: nothing here ever reads the wall clock, so a run with a seed repeats exactly.
struct TimeState {
    float deltaTime = 0;         // scaled, after clamping to maximumDeltaTime
    float unscaledDeltaTime = 0; // the frame time as stepped
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;         // accumulated scaled time
    double unscaledTime = 0; // accumulated unscaled time
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;

    // The scaled frame time of past frames, in runs of equal frames: what lets a sleeper whose state
    // follows the frame time (a resting chip's speed fades every frame) work out the frames it slept
    // through on waking. A headless world keeps a run per change of the time scale; a clock that varies
    // every frame keeps the last few thousand runs, and a sleeper older than that counts only the frames
    // kept.
    struct DeltaRun {
        std::int64_t firstFrame;
        float deltaTime;
    };
    std::vector<DeltaRun> deltaRuns;
    static constexpr std::size_t kMaxDeltaRuns = 4096;

    void Advance(double dt);
    // Calls f(deltaTime, frames) for the frames `from` … `to` (both included), a run at a time, oldest first.
    template <class F> void ForEachFrameTime(std::int64_t from, std::int64_t to, F f) const {
        // The run holding `from` (or the oldest kept), found by halving: a varying clock keeps thousands.
        const auto holding =
            std::upper_bound(deltaRuns.begin(), deltaRuns.end(), from,
                             [](std::int64_t f, const DeltaRun& run) { return f < run.firstFrame; });
        const std::size_t start =
            holding == deltaRuns.begin() ? 0 : static_cast<std::size_t>(holding - deltaRuns.begin()) - 1;
        for (std::size_t r = start; r < deltaRuns.size() && from <= to; ++r) {
            const std::int64_t end =
                r + 1 < deltaRuns.size() ? deltaRuns[r + 1].firstFrame - 1 : frameCount; // last of run r
            if (end < from)
                continue;
            const std::int64_t first = std::max(from, deltaRuns[r].firstFrame);
            const std::int64_t last = std::min(to, end);
            if (first <= last)
                f(deltaRuns[r].deltaTime, last - first + 1);
            from = last + 1;
        }
    }
};

// The current world's clock, read as the rules read it: Time::deltaTime(), Time::SetTimeScale(0).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static std::int64_t frameCount();

    // Whether `elapsed` has reached `delay`, to within a hair: frame times summed in double land just off
    // a delay, and a delay written as a float (a generator's 0.1) lies further off its double still. Every
    // wait of the engine and the game decides by this one rule.
    static constexpr double kTolerance = 1e-6;
    static constexpr bool Reached(double elapsed, double delay) { return elapsed + kTolerance >= delay; }
};

} // namespace Engine
