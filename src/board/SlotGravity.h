#pragma once

#include "core/Side.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>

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

    // How often a cell's gravity looked at its chip in its frame's update, for tests of the sleeping board.
    static thread_local std::uint64_t reactions;

    // At most one move of this cell's chip.
    void GravityReaction() { (void)React(); }
    // Recomputes `shadow` for the whole board, and wakes every cell (what may slide where has changed).
    static void Reshading();

    // Whether the cell's update would do anything now, were it asleep: for checks that no sleeper
    // has been missed (it reads, draws nothing and moves nothing).
    bool WouldAct() const;

protected:
    void Update() override;
    void Awake() override;
    void OnEnable() override;

private:
    // GravityReaction; false when it did nothing for a reason whose every change wakes the cell, so the
    // cell may sleep.
    bool React();
    // Whether this cell's chip could slide down `diagonal` (round the corner on `beside`) now: Open; Shut
    // (no way, a blocker or a chip there, fed by a generator, the corner walled); or Coming, open but for
    // a chip on its way down the target's feeding chain.
    enum class SlideWay { Open, Shut, Coming };
    SlideWay Slidable(const Slot& here, Side diagonal, Side beside) const;
};

} // namespace Zelk
