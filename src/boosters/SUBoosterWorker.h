#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>

namespace Zelk {

// What the three start-up booster workers share: when created, the worker spends one item and takes it out
// of the bag; then it releases its waves spread over the level. The first wave comes at once, each further
// one when the share of moves (or time) left drops below the share of waves still to come.
class SUBoosterWorker : public Engine::Component {
public:
    std::int32_t total = 4; // waves
    std::int32_t count = 0; // waves still to release
    bool spent = false;     // the item was spent on this level (leaving it loses the booster)

    virtual const char* ItemId() const = 0;

protected:
    void Awake() override;
    // One wave; it ends with `count` lower (by one, or by every wave owed).
    virtual Engine::Routine Wave() = 0;
    // The waves still to come that the limitation left would allow: GetResource() × total. A wave is owed
    // while fewer than `count` are.
    float Left() const;

private:
    Engine::Routine Waves();
};

} // namespace Zelk
