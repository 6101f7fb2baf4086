/*
 * Turns the board's size in cells and the measured field area into a zoom and a camera position,
 * then moves the camera there frame by frame on unscaled time. The two target functions read
 * FieldArea's static measurements, so UpdateParameters has to run before them; the show and
 * resizing routines see to that themselves. The `playing` flag ties the routines together: showing
 * sets it, hiding clears it, and the resizing loop runs only while it is set.
 */
#include "board/GameCamera.h"

#include "board/FieldArea.h"
#include "board/FieldAssistant.h"
#include "core/GameParameters.h"
#include "core/ProjectParameters.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <cmath>

namespace Zelk {

namespace {

// Eases in and out: the step is largest half-way and never below 0.05 × 6 per second.
float EaseStep(float t) {
    // The 0.05 gets the glide going: at t = 0 the rest of the sum is zero, and t would stay there.
    // The rate is 0.3 per second at the ends and 3.3 half-way.
    return (0.5f - std::abs(0.5f - t) + 0.05f) * 6.0f * Engine::Time::unscaledDeltaTime();
}

// The last step returns `to` itself, so ResizingRoutine can compare sizes exactly and still end.
float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep)
        return to;
    return from + (to > from ? maxStep : -maxStep);
}

// The board's size in cells as it stands on the screen: a hood over a top or bottom generator
// (FieldAssistant) reaches 0.4 of a cell out over the board's frame, and the board stays centred, so a hood
// on one side counts on both. Across, the board keeps its own width: the bot's plays of the sideways levels
// depend on the framing, and their generators show chevrons on the board instead.
Engine::Vector2 FramedCells(const Field& field) {
    bool upright = false;
    for (const auto& [coord, s] : field.slots) {
        // Chips enter from the side opposite to gravity, so a generator counts only when that
        // neighbouring cell lies above or below the board.
        const int2 outside = coord + Utils::SideOffset(Utils::MirrorSide(s.gravity));
        upright = upright || (s.generator && (outside.y < 0 || outside.y >= field.height));
    }
    // Twice 0.4, one hood's reach on both sides: nine rows are framed as 9.8.
    constexpr float kHood = 0.8f;
    return {static_cast<float>(field.width), static_cast<float>(field.height) + (upright ? kHood : 0)};
}

} // namespace

void GameCamera::Awake() {
    if (!cam)
        cam = GetComponent<Engine::Camera>();
    resizeListener_ = UIAssistant::onScreenResize.AddListener([this] { OnScreenResize(); });
    OnScreenResize();
}

void GameCamera::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeListener_);
}

Engine::RoutineHandle GameCamera::ShowField() {
    return StartCoroutine(ShowFieldRoutine());
}

Engine::RoutineHandle GameCamera::HideField() {
    return StartCoroutine(HideFieldRoutine());
}

void GameCamera::OnScreenResize() {
    FieldArea* area = FieldArea::Find();
    if (!area)
        return;
    area->UpdateParameters();
    RestartResizing();
}

void GameCamera::RestartResizing() {
    // This also cuts off a slide started by ShowField; `playing` is already true then, so the
    // resizing routine carries the camera the rest of the way.
    StopAllCoroutines();
    StartCoroutine(ResizingRoutine());
}

float GameCamera::GetTargetSize() const {
    const Field* field = FieldAssistant::main ? FieldAssistant::main->field.get() : nullptr;
    const Engine::Vector2 area = FieldArea::size;
    if (!field || area.x <= 0 || area.y <= 0)
        return cam ? cam->orthographicSize : 0.0f;
    const float d =
        ProjectParameters::main ? ProjectParameters::main->slot_offset : GameParameters{}.slot_offset;
    const float w = static_cast<float>(world().input().screenWidth());
    const float h = static_cast<float>(world().input().screenHeight());
    const Engine::Vector2 cells = FramedCells(*field);
    // Half the visible height at which the board's width fills the area's share of the screen; h /
    // w turns width into height. Nine cells of spacing 1, an area 0.9 of the screen wide and a
    // screen twice as tall as wide give 9 / 0.9 * 0.5 * 2 = 10.
    const float a = d * cells.x * (FieldArea::screen_size.x / area.x) * 0.5f * h / w;
    const float b = d * cells.y * (FieldArea::screen_size.y / area.y) * 0.5f;
    // The larger half-height shows more of the world, so the board fits both ways.
    return std::max(a, b);
}

Engine::Vector3 GameCamera::GetTargetPosition(float s) const {
    const Engine::Vector2 screen = FieldArea::screen_size;
    if (screen.x <= 0 || screen.y <= 0)
        return {0, 0, kOffscreen.z};
    const float w = static_cast<float>(world().input().screenWidth());
    const float h = static_cast<float>(world().input().screenHeight());
    // The camera moves against the area's offset, which shifts the board towards it. With s = 10,
    // position.y = 100 and a screen height of 1000, y is 10 * -0.2 = -2.
    return {s * (w / h) * (-2 * FieldArea::position.x / screen.x),
            s * (-2 * FieldArea::position.y / screen.y), kOffscreen.z};
}

Engine::Routine GameCamera::ShowFieldRoutine() {
    if (playing)
        co_return;
    playing = true;
    while (!FieldArea::Find())
        co_await Engine::NextFrame();
    FieldArea::Find()->UpdateParameters();
    const float s = GetTargetSize();
    const Engine::Vector3 target = GetTargetPosition(s);
    // The zoom is set at once and only the position is eased.
    if (cam)
        cam->orthographicSize = s;
    co_await Glide(kOffscreen, target);
}

Engine::Routine GameCamera::HideFieldRoutine() {
    if (!playing)
        co_return;
    // Cleared before the slide, so that a resizing loop still running stops instead of pulling the
    // camera back.
    playing = false;
    const Engine::Vector3 start = cam ? cam->transform().position() : kOffscreen;
    co_await Glide(start, kOffscreen);
}

Engine::Routine GameCamera::Glide(Engine::Vector3 from, Engine::Vector3 to) {
    float t = 0;
    while (t < 1) {
        t += EaseStep(t);
        if (cam)
            cam->transform().SetPosition(Engine::Vector3::Lerp(from, to, std::min(t, 1.0f)));
        co_await Engine::NextFrame();
    }
}

Engine::Routine GameCamera::ResizingRoutine() {
    if (FieldArea* area = FieldArea::Find())
        area->UpdateParameters();
    const float s = GetTargetSize();
    const Engine::Vector3 target = GetTargetPosition(s);
    if (!cam)
        co_return;
    // Covers the distance in about a third of a second; the floor of 3 lets a change of zoom alone
    // proceed.
    const float speed = std::max(3 * Engine::Vector3::Distance(target, cam->transform().position()), 3.0f);
    while (playing && cam && (!(cam->transform().position() == target) || cam->orthographicSize != s)) {
        const float step = speed * Engine::Time::unscaledDeltaTime();
        cam->orthographicSize = MoveTowards(cam->orthographicSize, s, step);
        cam->transform().SetPosition(Engine::Vector3::MoveTowards(cam->transform().position(), target, step));
        co_await Engine::NextFrame();
    }
}

} // namespace Zelk
