#pragma once

#include "engine/Component.h"
#include "engine/World.h"

namespace Engine {

// Which instance a class's `main` points at when a second one wakes while the first still lives.
enum class ServiceClaim {
    Latest, // the one that woke last takes over (it was made for the scene now running)
    First,  // the first keeps it; later ones stand aside (a catalogue filled once per world)
};

// A component the rest of the game reaches as `T::main`, the rules' singletons:
//
//     class SessionAssistant : public Engine::Service<SessionAssistant> { ... };
//     if (SessionAssistant::main) SessionAssistant::main->Shot(...);
//
// The world sets `main` just before the component's Awake, clears it just after its OnDestroy (the world
// runs OnDestroy at teardown too), and every new world on a thread starts with it null. A template that is
// only read to check content never wakes, so it never becomes `main`.
template <class T, ServiceClaim claim = ServiceClaim::Latest> class Service : public Component {
public:
    static inline thread_local T* main = nullptr;

protected:
    Service() {
        // Once per class and process; the hook then clears `main` on whichever thread makes a world.
        static const bool resetWithWorld = (World::AddResetHook([] { main = nullptr; }), true);
        (void)resetWithWorld;
    }

private:
    void EnlistService() final {
        if (claim == ServiceClaim::Latest || !main)
            main = static_cast<T*>(this);
    }
    void DelistService() final {
        if (main == static_cast<T*>(this))
            main = nullptr;
    }
};

} // namespace Engine
