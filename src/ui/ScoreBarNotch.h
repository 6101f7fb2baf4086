#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/StarType.h"

namespace Engine {
class RectTransform;
}

namespace Zelk {

// A mark on the score bar at a star's threshold; the bar star usually sits on it.
class ScoreBarNotch : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rect; // its own rectangle when not authored
    StarType star = StarType::First;

protected:
    void OnEnable() override;
};

} // namespace Zelk
