/*
 * Checks about twice a second whether a star's threshold has been passed and then swaps the empty
 * sprite for the full one. Enabling the object resets it to empty; once filled, it stops checking
 * until the next enable. The score compared is either the running session's or the one stored for
 * the level.
 */
#include "ui/ScoreStar.h"

#include "core/LevelProfile.h"
#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"

namespace Zelk {

namespace {

std::int32_t Score(bool fromCurrentScore, const LevelProfile& level) {
    if (fromCurrentScore)
        return SessionAssistant::main ? SessionAssistant::main->score : 0;
    const ProfileAssistant* profiles = ProfileAssistant::main;
    return profiles && profiles->local_profile ? profiles->local_profile->GetScore(level.level) : 0;
}

} // namespace

void ScoreStar::Awake() {
    if (!image)
        image = GetComponent<Engine::Image>();
    if (!anim)
        anim = GetComponent<Engine::Animation>();
}

void ScoreStar::OnEnable() {
    // Zero puts the last check far in the past: with the clock at 12.3 s, the first Update checks
    // at once, as 12.3 is not below 0.5.
    lastUpdate = 0;
    filled = false;
    if (Engine::Image* picture = image.get()) {
        picture->sprite = emptyStar;
        picture->SetEnabled(!emptyStar.empty());
    }
    if (anim)
        anim->SetEnabled(false);
}

void ScoreStar::Update() {
    const auto now = static_cast<float>(Engine::Time::unscaledTime());
    if (filled || now - lastUpdate < 0.5f)
        return;
    lastUpdate = now;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level)
        return;
    // Above the threshold, as on the score bar and the map.
    filled = StarThreshold(*level, starType) < Score(fromCurrentScore, *level);
    if (anim)
        anim->SetEnabled(filled);
    if (filled)
        if (Engine::Image* picture = image.get()) {
            picture->SetEnabled(true);
            picture->sprite = fullStar;
        }
}

} // namespace Zelk
