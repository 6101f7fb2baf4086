#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/StarType.h"

namespace Engine {
class Slider;
}

namespace Zelk {

// The bar that fills towards the third star's score and hands out the session's stars as it passes each
// threshold. Nothing else raises the stars: a star is earned when the player sees the bar reach it.
class ScoreBar : public Engine::Component {
public:
    // Raised once for each star as the bar passes its threshold.
    static thread_local Engine::Event<StarType> onStarGet;

    Engine::Ref<Engine::Slider> slider; // the slider on the same object when not authored
    float target = 0;
    float current = 0;

    // `current` one frame closer to `target`: at most 0.3 of the third star's score per second of real
    // time, so a full bar takes at least 3⅓ seconds. The score counter rolls at the same pace.
    static float Approach(float current, float target, float thirdStarScore, float unscaledDeltaTime);

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
