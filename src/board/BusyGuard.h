#pragma once

#include "board/Chip.h"
#include "engine/Ref.h"

#include <array>

namespace Zelk {

// Keeps one or two chips busy (left alone by gravity and matching) for as long as it lives, and lets go of
// whichever of them still exists when it is released or destroyed: the player's swap holds its pair this
// way and a teleport its chip, so a routine that is stopped half-way, or loses a chip to an explosion,
// never leaves a chip busy for good.
class BusyGuard {
public:
    explicit BusyGuard(Chip* a, Chip* b = nullptr) : chips_{a, b} {
        for (const Engine::Ref<Chip>& chip : chips_)
            if (chip)
                chip->SetBusy(true);
    }
    ~BusyGuard() { Release(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    void Release() {
        for (Engine::Ref<Chip>& chip : chips_) {
            // A chip set off while held (a power-up caught by a blast as the swap went back) is its own
            // routine's now: that routine keeps it busy until it has gone, and lets go itself.
            if (chip && !chip->destroying)
                chip->SetBusy(false);
            chip = nullptr;
        }
    }

private:
    std::array<Engine::Ref<Chip>, 2> chips_;
};

} // namespace Zelk
