#pragma once

#include "core/int2.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Zelk {

class Slot;

// Carries a resting chip from its cell to a distant cell. Every cell is built with one; the board removes
// it from cells the level gives no destination.
class SlotTeleport : public Engine::Component {
public:
    Engine::Ref<Slot> target;
    Engine::Ref<Slot> slot;
    int2 target_postion = int2::Null;
    double lastTime = -10;
    float delay = 0.15f;

    // Finds the destination once the board exists; a destination without a cell removes the teleport.
    void Initialize();
    // Whether its update would do anything now, were it asleep (see SlotGravity::WouldAct).
    bool WouldAct() const;

protected:
    void Update() override;
    void Awake() override;

private:
    // Everything but the time: the chip may go as soon as the delay allows.
    bool Ready() const;
};

} // namespace Zelk
