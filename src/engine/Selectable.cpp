/*
 * A destroyed control is never interactable, whatever its own flag says.
 */
#include "engine/Selectable.h"

#include "engine/GameObject.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && !IsDestroyed() && isActiveAndEnabled();
}

} // namespace Engine
