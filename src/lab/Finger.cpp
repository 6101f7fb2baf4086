/*
 * Turns a cell and a gesture into mouse events in screen pixels. Drag and Tap locate the cell once
 * through ScreenPointOf, so the gesture does not follow a camera that moves later. The caller must
 * step one frame per entry.
 */
#include "lab/Finger.h"

#include "board/Slot.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/Transform.h"

namespace Zelk::Lab {

Engine::Vector2 Finger::ScreenPointOf(int2 cell) {
    const Slot* s = Slot::GetSlot(cell);
    const Engine::Camera* camera = Engine::Camera::main();
    if (!s || !camera)
        return {};
    return camera->WorldToScreenPoint(s->transform().position()).xy();
}

Finger::Frames Finger::Drag(int2 cell, Side side, int screenHeight) {
    using Engine::InputEvent;
    const Engine::Vector2 from = ScreenPointOf(cell);
    // Twice the distance touch control needs (5 % of the height), so rounding never decides.
    const float reach = 0.1f * static_cast<float>(screenHeight);
    const Engine::Vector2 direction(static_cast<float>(Utils::SideOffsetX(side)),
                                    static_cast<float>(Utils::SideOffsetY(side)));
    // With a height of 1000, a drag from (300, 400) along the offset (1, 0) passes (350, 400) and
    // ends at (400, 400).
    const Engine::Vector2 to = from + direction * reach;
    return {
        {InputEvent::MouseMove(from), InputEvent::MouseDown(from)},
        {InputEvent::MouseMove(Engine::Vector2::Lerp(from, to, 0.5f))},
        {InputEvent::MouseMove(to)},
        {InputEvent::MouseUp(to)},
    };
}

Finger::Frames Finger::Tap(int2 cell) {
    using Engine::InputEvent;
    const Engine::Vector2 at = ScreenPointOf(cell);
    return {{InputEvent::MouseMove(at), InputEvent::MouseDown(at)}, {InputEvent::MouseUp(at)}};
}

} // namespace Zelk::Lab
