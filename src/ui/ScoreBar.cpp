#include "ui/ScoreBar.h"

#include "core/LevelProfile.h"
#include "engine/Slider.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <cmath>

namespace Zelk {

// One event per thread: a listener hears only the bars updated on the thread where it was added.
thread_local Engine::Event<StarType> ScoreBar::onStarGet;

float ScoreBar::Approach(float current, float target, float thirdStarScore, float unscaledDeltaTime) {
    // With a third threshold of 1000 and a frame of 0.02 s the step is 6, so 100 becomes 106 on
    // the way to 500.
    const float step = thirdStarScore * 0.3f * unscaledDeltaTime;
    if (std::abs(target - current) <= step)
        return target;
    return current + (target > current ? step : -step);
}

void ScoreBar::Awake() {
    if (!slider)
        slider = GetComponent<Engine::Slider>();
}

void ScoreBar::OnEnable() {
    // Starts at the score already reached, so re-enabling does not fill the bar from zero again.
    if (const SessionAssistant* session = SessionAssistant::main)
        current = static_cast<float>(session->score);
}

void ScoreBar::Update() {
    SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level)
        return;
    const auto third = static_cast<float>(level->thirdStarScore);
    target = std::min(static_cast<float>(session->score), third);
    current = Approach(current, target, third, Engine::Time::unscaledDeltaTime());
    if (Engine::Slider* bar = slider.get())
        bar->SetValue(third > 0 ? current / third : 1.0f);

    // A star needs a score above its threshold (as on the map and the win page); the bar hands it out as
    // it passes the threshold. The bar stops at the third threshold, so the score itself says whether it
    // is above.
    const auto reached = [&](StarType star) {
        const std::int32_t threshold = StarThreshold(*level, star);
        return current >= static_cast<float>(threshold) && session->score > threshold;
    };
    if (session->stars <= 0 && reached(StarType::First)) {
        session->stars = 1;
        onStarGet.Invoke(StarType::First);
    }
    if (session->stars <= 1 && reached(StarType::Second)) {
        session->stars = 2;
        onStarGet.Invoke(StarType::Second);
    }
    if (session->stars <= 2 && reached(StarType::Third)) {
        session->stars = 3;
        onStarGet.Invoke(StarType::Third);
    }
}

} // namespace Zelk
