#include "board/ControlAssistant.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "core/Utils.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"

namespace Zelk {

using Engine::Vector2;

thread_local Engine::Event<Chip*, Side> ControlAssistant::swap;
thread_local int ControlAssistant::chipSwapListener = 0;

namespace {

// How far a finger must travel, as a share of the screen height, before a press counts as a drag.
constexpr float kDragThreshold = 0.05f;

// Within 45° of the side's direction, both ends included, so an exact diagonal belongs to both of its
// sides. Compared as 2 (v·d)² ≥ |v|² rather than through an angle, which would round one of them off.
bool Towards(Vector2 v, Side side) {
    const float dot = v.x * static_cast<float>(Utils::SideOffsetX(side)) +
                      v.y * static_cast<float>(Utils::SideOffsetY(side));
    return dot >= 0 && 2 * dot * dot >= v.sqrMagnitude();
}

void InitialSwapEvent() {
    ControlAssistant::swap.RemoveAllListeners();
    ControlAssistant::swap.AddListener([](Chip*, Side) {});
}

} // namespace

void ControlAssistant::ResetAll() {
    main = nullptr;
    InitialSwapEvent();
    chipSwapListener = 0;
}

void ControlAssistant::RemoveChipSwap() {
    if (chipSwapListener != 0)
        swap.RemoveListener(chipSwapListener);
    chipSwapListener = 0;
}

void ControlAssistant::AddChipSwap() {
    if (chipSwapListener == 0)
        chipSwapListener = swap.AddListener(&Chip::Swap);
}

void ControlAssistant::Awake() {
    if (swap.listenerCount() == 0)
        InitialSwapEvent();
    // Keeping the screen awake is the platform's business; the desktop and headless worlds never dim.
    AddChipSwap();
}

Slot* ControlAssistant::SlotAt(Vector2 screen, bool& hit) const {
    hit = false;
    const Engine::Camera* camera = controlCamera ? controlCamera.get() : Engine::Camera::main();
    if (!camera)
        return nullptr;
    const Engine::Vector3 point = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Engine::BoxCollider2D* collider = Engine::Physics2D::OverlapPoint({point.x, point.y});
    if (!collider)
        return nullptr;
    hit = true;
    return collider->GetComponent<Slot>();
}

Slot* ControlAssistant::GetSlotFromTouch() const {
    bool hit = false;
    if (isMobilePlatform)
        return Engine::Input::touchCount() > 0 ? SlotAt(Engine::Input::GetTouch(0).position, hit) : nullptr;
    return SlotAt(Engine::Input::mousePosition(), hit);
}

void ControlAssistant::Update() {
    // A paused game takes no presses and no drags.
    if (Engine::Time::timeScale() == 0)
        return;
    if (isMobilePlatform) {
        if (Engine::Input::touchCount() == 0)
            return;
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        if (touch.phase == Engine::TouchPhase::Began)
            Press(touch.position);
        Drag(touch.position);
        return;
    }
    if (Engine::Input::GetMouseButtonDown(0))
        Press(Engine::Input::mousePosition());
    if (Engine::Input::GetMouseButton(0))
        Drag(Engine::Input::mousePosition());
}

void ControlAssistant::Press(Vector2 screen) {
    // A press on the interface belongs to the interface, also when it lies over the board; a phone without
    // an interface event system cannot tell, so it takes no presses at all.
    if (isMobilePlatform && !Engine::EventSystem::current())
        return;
    if (Engine::EventSystem::IsPointerOverGameObject())
        return;
    bool hit = false;
    Slot* slot = SlotAt(screen, hit);
    if (!hit)
        return;
    pressedSlot = slot;
    pressPoint = screen;
}

void ControlAssistant::Drag(Vector2 screen) {
    if (!pressedSlot)
        return;
    const Vector2 v = screen - pressPoint;
    if (v.magnitude() <= kDragThreshold * static_cast<float>(Engine::Screen::height()))
        return;
    for (Side side : Utils::straightSides)
        if (Towards(v, side))
            if (Chip* chip = pressedSlot ? pressedSlot->chip() : nullptr)
                swap.Invoke(chip, side);
    // One drag, one request, until the next press.
    pressedSlot = nullptr;
}

} // namespace Zelk
