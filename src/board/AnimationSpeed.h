#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Animation;
}

namespace Zelk {

// Sets the speed and starting phase of its object's default clip, so that copies of one template (jelly
// on every cell) do not move in step.
class AnimationSpeed : public Engine::Component {
public:
    float speed = 1;
    float offset = 0; // share of the clip's length to start at
    bool realTimeScale = false;
    Engine::Ref<Engine::Animation> anim;
    std::string state;

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Start() override;
};

} // namespace Zelk
