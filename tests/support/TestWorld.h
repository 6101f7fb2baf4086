#pragma once

#include "engine/World.h"

#include <functional>

namespace Zelk::Testing {

// A headless world at a fixed frame time, with the stepping helpers every test uses.
class TestWorld {
public:
    explicit TestWorld(Engine::WorldOptions options = {}) : world(options) {}

    Engine::World world;

    void RunFrames(int frames);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);
    // Steps until the condition holds; false when it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000);
};

} // namespace Zelk::Testing
