#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Zelk {

class Slot;

// Creates a new chip in its empty cell, at most one per `delay`.
class SlotGenerator : public Engine::Component {
public:
    Engine::Ref<Slot> slot;
    double lastTime = -10;
    float delay = 0.15f;

    // Whether its update would do anything now, were it asleep (see SlotGravity::WouldAct).
    bool WouldAct() const;

protected:
    void Update() override;
    void Awake() override;
};

} // namespace Zelk
