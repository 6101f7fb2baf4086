#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Animation;
class GameObject;
} // namespace Engine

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

    // Gives every idle clip under `root` (other than `except`, the object's own action player) a speed of
    // its own between `slowest` and `fastest` and a random starting phase. Looks only, so the draws come
    // from the effects stream.
    static void Desynchronise(Engine::GameObject& root, const Engine::Animation* except, float slowest,
                              float fastest);

protected:
    void Update() override;
    void Start() override;
};

} // namespace Zelk
