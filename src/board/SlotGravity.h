#pragma once

#include "core/Side.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Zelk {

class Slot;

// Moves a resting chip one cell along the cell's gravity, or diagonally into a cell no generator feeds.
// Switched off (enabled = false) while a branch holds the cell.
class SlotGravity : public Engine::Component {
public:
    Engine::Ref<Slot> slot;
    Side gravityDirection = Side::Bottom;
    Side fallingDirection = Side::Null;
    bool shadow = false;

    // At most one move of this cell's chip.
    void GravityReaction();
    // Recomputes `shadow` for the whole board.
    static void Reshading();

protected:
    void Update() override;
    void Awake() override;

private:
    bool Slide(Slot& here, Side diagonal, Side beside);
};

} // namespace Zelk
