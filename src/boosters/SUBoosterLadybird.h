#pragma once

#include "boosters/SUBoosterWorker.h"

namespace Zelk {

// "ladybird": a ladybird of a random colour flies in from above the board, ten waves.
class SUBoosterLadybird : public SUBoosterWorker {
public:
    SUBoosterLadybird() { total = 10; }
    const char* ItemId() const override { return "ladybird"; }

protected:
    Engine::Routine Wave() override;

private:
    // One ladybird off to a target.
    void Release();
};

} // namespace Zelk
