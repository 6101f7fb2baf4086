#include "ui/AndroidBackButton.h"

#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Selectable.h"
#include "engine/World.h"

namespace Zelk {

namespace {

// Whether a finger at the middle of the button would press it: nothing drawn in front of it there (a card
// over its page, a pop-up's shade) takes the tap.
bool InFront(const Engine::World& world, const Engine::Button& button) {
    const auto* rect = button.GetComponent<Engine::RectTransform>();
    if (!rect)
        return true;
    const std::array<Engine::Vector2, 4> c = rect->GetScreenCorners();
    const Engine::Graphic* top = Engine::EventSystem::RaycastAt(world, (c[0] + c[2]) * 0.5f);
    for (const Engine::Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (const auto* control = t->gameObject().GetComponent<Engine::Selectable>())
            return control == &button;
    return false;
}

} // namespace

void AndroidBackButton::Awake() {
    if (!button)
        button = GetComponent<Engine::Button>();
}

void AndroidBackButton::Update() {
    const Engine::InputState& input = world().input();
    if (!input.GetKeyDown(Engine::KeyCode::Escape) && !input.GetKeyDown(Engine::KeyCode::Back))
        return;
    // The back key is the way back in front: a button under a card or another page's shade stays put.
    // A button in front comes later in its tree than the ones it covers, so it is asked after them, while
    // what it lies on is still there.
    if (Engine::Button* b = button.get(); b && b->gameObject().activeInHierarchy() && InFront(world(), *b))
        b->onClick.Invoke();
}

} // namespace Zelk
