#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace Engine {

// A press and a release over the same button clicks it.
class Button : public Selectable {
public:
    Event<> onClick;

    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }
    // Clicks as the player would: nothing unless the button is interactable, active and enabled.
    // onClick.Invoke() raises the notification regardless.
    void Click();

protected:
    void OnPointerUp(Vector2 screen, bool over) override;
};

} // namespace Engine
