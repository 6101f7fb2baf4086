#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Service.h"

namespace Zelk {

class Chip;
class Slot;

// The board's shared animations: the teleport hop and the push of an explosion.
class AnimationAssistant : public Engine::Service<AnimationAssistant> {
public:
    void TeleportChip(Chip* chip, Slot* target);
    // Pushes every chip within `radius` of `center` away from it, strongest half-way out.
    void Explode(Engine::Vector3 center, float radius, float force);

protected:
private:
    Engine::Routine TeleportRoutine(Engine::Ref<Chip> chip, Engine::Ref<Slot> target);
};

} // namespace Zelk
