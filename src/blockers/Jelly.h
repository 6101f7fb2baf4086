#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Animation;
class SpriteRenderer;
} // namespace Engine

namespace Zelk {

// Layers under a cell's chip. Unlike blockers there is no once-per-event protection: every hit on the
// cell takes a layer.
class Jelly : public Engine::Component {
public:
    std::int32_t level = 1;
    // Level n shows entry n − 1; set on the template.
    std::vector<std::string> sprites;
    Engine::Ref<Engine::SpriteRenderer> sr;
    Engine::Ref<Engine::Animation> anim;
    // Template shown when the last layer goes.
    std::string crush_effect;

    // True from the last layer's hit until the object is gone; further hits then do nothing.
    bool destroying = false;

    void JellyCrush();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowLevel();
    void DesynchroniseIdle();
    Engine::Routine DestroyingRoutine();
};

} // namespace Zelk
