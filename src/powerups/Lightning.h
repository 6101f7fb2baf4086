#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class LineRenderer;
}

namespace Zelk {

// A jagged line between two objects that twitches while both live and fades away once either is gone.
class Lightning : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> start;
    Engine::Ref<Engine::GameObject> end;
    std::int32_t bend = 2;
    Engine::Color color = Engine::Color::white();
    std::string sortingLayer = "Effects";
    std::int32_t sortingOrder = 10;
    float frequency = 20;
    float lastTime = -100;

    // A new "Lightning" of the catalogue from `start` to `end` with `bend` points between; null when the
    // catalogue has none.
    static Lightning* CreateLightning(std::int32_t bend, Engine::GameObject* start, Engine::GameObject* end,
                                      Engine::Color color);
    // Plays the fade-out and removes the line; a second call does nothing.
    void FadeOut();
    bool fading() const { return fading_; }

protected:
    void Update() override;

private:
    Engine::Routine FadeOutRoutine();
    void Place();

    Engine::Ref<Engine::LineRenderer> line_;
    std::vector<Engine::Vector3> offsets_;
    bool fading_ = false;
};

} // namespace Zelk
