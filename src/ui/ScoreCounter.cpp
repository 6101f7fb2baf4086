/*
 * Rolls a number towards the session's score with ScoreBar::Approach, so its speed depends on the
 * level's third threshold. Unlike the bar's target, this one is not capped and the number runs on
 * past the third star.
 */
#include "ui/ScoreCounter.h"

#include "core/LevelProfile.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"
#include "ui/ScoreBar.h"

#include <cmath>
#include <fmt/format.h>

namespace Zelk {

void ScoreCounter::Awake() {
    if (!label)
        label = GetComponent<Engine::Text>();
}

void ScoreCounter::OnEnable() {
    // Begins at the score already reached, so enabling shows no count up from zero.
    if (const SessionAssistant* session = SessionAssistant::main)
        current = static_cast<float>(session->score);
}

void ScoreCounter::Update() {
    const SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level)
        return;
    target = static_cast<float>(session->score);
    current = ScoreBar::Approach(current, target, static_cast<float>(level->thirdStarScore),
                                 Engine::Time::unscaledDeltaTime());
    // Rolling leaves fractions; 106.4 is shown as 106.
    if (Engine::Text* text = label.get())
        text->text = fmt::format("{}", static_cast<long long>(std::nearbyint(current)));
}

} // namespace Zelk
