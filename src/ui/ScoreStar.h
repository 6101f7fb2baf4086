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

// A star on the win and lose pages: empty, and full once the score (this attempt's, or the best one
// stored) reaches its threshold.
class ScoreStar : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;    // on the same object when not authored
    Engine::Ref<Engine::Animation> anim; // on the same object when not authored
    float lastUpdate = 0;
    bool filled = false;
    std::string fullStar;
    std::string emptyStar; // empty: the image is off until the star is full
    StarType starType = StarType::First;
    bool fromCurrentScore = true;

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
