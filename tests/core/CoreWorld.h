#pragma once

#include "game/GameStart.h"
#include "support/TestWorld.h"

namespace Zelk::Testing {

// Registers the module table's resets (the level model's among them) before the world exists, so every
// test starts from clean state.
struct CoreRegistration {
    CoreRegistration() { GameStart::RegisterAll(); }
};

struct CoreWorld : CoreRegistration, TestWorld {
    explicit CoreWorld(std::uint64_t seed = 1) : TestWorld(Engine::WorldOptions{seed}) {}

    template <class T> T* Add(const char* name) { return world.CreateObject(name)->AddComponent<T>(); }
};

} // namespace Zelk::Testing
