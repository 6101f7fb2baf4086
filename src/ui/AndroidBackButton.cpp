/*
 * Clicks the button from the keyboard by invoking its onClick directly, so its listeners run as
 * for a press; a hidden button ignores the key.
 */
#include "ui/AndroidBackButton.h"

#include "engine/Input.h"
#include "engine/World.h"

namespace Zelk {

void AndroidBackButton::Awake() {
    if (!button)
        button = GetComponent<Engine::Button>();
}

void AndroidBackButton::Update() {
    const Engine::InputState& input = world().input();
    if (!input.GetKeyDown(Engine::KeyCode::Escape) && !input.GetKeyDown(Engine::KeyCode::Back))
        return;
    if (Engine::Button* b = button.get(); b && b->gameObject().activeInHierarchy())
        b->onClick.Invoke();
}

} // namespace Zelk
