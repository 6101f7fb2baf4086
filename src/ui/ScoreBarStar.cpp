/*
 * Shows one star according to the session's count on enabling, then fills it when ScoreBar raises
 * the matching event. The listener stays from Awake to OnDestroy, so events also arrive while the
 * object is inactive; OnStarGet drops those, and the next OnEnable catches up from the count.
 */
#include "ui/ScoreBarStar.h"

#include "engine/Animation.h"
#include "engine/Image.h"
#include "session/SessionAssistant.h"
#include "ui/ScoreBar.h"

namespace Zelk {

void ScoreBarStar::Awake() {
    if (!anim)
        anim = GetComponent<Engine::Animation>();
    if (!image)
        image = GetComponent<Engine::Image>();
    if (anim)
        state = anim->clip;
    starToken_ = ScoreBar::onStarGet.AddListener([this](StarType star) { OnStarGet(star); });
}

void ScoreBarStar::OnDestroy() {
    ScoreBar::onStarGet.RemoveListener(starToken_);
}

void ScoreBarStar::OnEnable() {
    transform().localScale = Engine::Vector3::zero();
    const std::int32_t stars = SessionAssistant::main ? SessionAssistant::main->stars : 0;
    // A type with the value 1 is filled from two stars on.
    filled = stars > static_cast<std::int32_t>(starType);
    if (image)
        image->SetEnabled(filled);
    // Back to the resting pose, whatever the transform held before.
    transform().localPosition = Engine::Vector3::zero();
    transform().localRotation = 0;
    transform().localScale = Engine::Vector3::one();
}

void ScoreBarStar::OnStarGet(StarType star) {
    if (star != starType || !gameObject().activeInHierarchy())
        return;
    filled = true;
    if (image)
        image->SetEnabled(true);
    if (anim && !state.empty())
        anim->Play(state);
}

} // namespace Zelk
