/*
 * A release over the button invokes onClick only while it is interactable.
 */
#include "engine/Button.h"

namespace Engine {

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerUp(Vector2, bool over) {
    if (over)
        Click();
}

} // namespace Engine
