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

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
};

} // namespace Zelk
