#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace Engine {
class ParticleSystem;
}

namespace Zelk {

// A one-off burst of particles: puts its particles on their drawing layer, follows the board, and removes
// itself once the last particle can have died.
class ParticleEffect : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> ps;
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;
    bool killAfterLifetime = true;

protected:
    void Start() override;

private:
    Engine::Routine Kill(float delay);
};

} // namespace Zelk
