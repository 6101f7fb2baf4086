#pragma once

#include <cstdint>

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

    void Advance(double dt);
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
