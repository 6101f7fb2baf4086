#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class EventSystem;

// An interface control the pointer can press: Button, Slider, Dropdown. The event system hands presses to
// the nearest Selectable at or above the graphic under the pointer.
class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, its object active and the component enabled.
    bool IsInteractable() const;
    // True while a press that began on it is held.
    bool isPressed() const { return pressed_; }

protected:
    friend class EventSystem;
    virtual void OnPointerDown(Vector2 /*screen*/) {}
    virtual void OnDrag(Vector2 /*screen*/) {}
    // `over` tells whether the release is over this same control.
    virtual void OnPointerUp(Vector2 /*screen*/, bool /*over*/) {}
    void OnDisable() override { pressed_ = false; }

    bool pressed_ = false;
};

} // namespace Engine
