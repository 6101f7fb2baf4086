#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Service.h"

namespace Engine {
class Camera;
}

namespace Zelk {

// Frames the board: zooms and shifts the orthographic camera so that the whole board fits the field area,
// slides it in when a level starts and out when it ends, and follows screen-size changes while a level is
// shown.
class GameCamera : public Engine::Service<GameCamera> {
public:
    // Where the camera rests while no board is shown; the show routine slides in from here.
    static constexpr Engine::Vector3 kOffscreen{0, 10, -10};

    Engine::Ref<Engine::Camera> cam;
    // True between the start of the show routine and the start of the hide routine.
    bool playing = false;

    // Start the show or the hide routine; the handle lets a caller wait for it.
    Engine::RoutineHandle ShowField();
    Engine::RoutineHandle HideField();
    // The routines themselves, for a caller that runs one to its end (`co_await camera->HideFieldRoutine()`).
    Engine::Routine ShowFieldRoutine();
    Engine::Routine HideFieldRoutine();
    // Eases the framing to the current field area while a level is shown; ends at once otherwise.
    Engine::Routine ResizingRoutine();

    // Re-measures the field area and restarts the resizing routine (the camera's other routines stop).
    void OnScreenResize();
    // Stops the camera's running routines and starts the resizing routine.
    void RestartResizing();

    // The orthographic half-height that fits the board into the field area.
    float GetTargetSize() const;
    // The camera position that puts the board centre at the centre of the field area for half-height `s`.
    Engine::Vector3 GetTargetPosition(float s) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The eased slide of the camera between two places, shared by showing and hiding the board.
    Engine::Routine Glide(Engine::Vector3 from, Engine::Vector3 to);
    int resizeListener_ = 0;
};

} // namespace Zelk
