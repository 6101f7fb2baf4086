#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/StarType.h"

#include <string>

namespace Engine {
class Animation;
class Image;
} // namespace Engine

namespace Zelk {

// A star on the score bar: hidden until the bar hands out its star, then it pops in.
class ScoreBarStar : public Engine::Component {
public:
    bool filled = false;
    StarType starType = StarType::First;
    Engine::Ref<Engine::Animation> anim; // on the same object when not authored
    std::string state;                   // the animation's default clip, played when the star is earned
    Engine::Ref<Engine::Image> image;    // on the same object when not authored

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnStarGet(StarType star);
    int starToken_ = 0;
};

} // namespace Zelk
