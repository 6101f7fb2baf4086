#include "progression/ScoreStarFromMemory.h"

#include "core/Level.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "progression/ProfileAssistant.h"

namespace Zelk {

int ScoreStarFromMemory::HowManyStars(int level) {
    const auto found = Level::all().find(level);
    if (found == Level::all().end())
        return 0;
    const ProfileAssistant* profiles = ProfileAssistant::main;
    const int best = profiles && profiles->local_profile ? profiles->local_profile->GetScore(level) : 0;
    const LevelProfile& profile = *found->second;
    // A star needs a score above its threshold, here as in the level and on the win page, so the map
    // shows the stars the player was given for the same score. A level never scored has none.
    if (best <= 0)
        return 0;
    return (best > profile.firstStarScore) + (best > profile.secondStarScore) +
           (best > profile.thirdStarScore);
}

void ScoreStarFromMemory::Awake() {
    if (!image && !srenderer) {
        image = GetComponent<Engine::Image>();
        srenderer = GetComponent<Engine::SpriteRenderer>();
    }
}

void ScoreStarFromMemory::OnEnable() {
    Resresh();
}

void ScoreStarFromMemory::Resresh() {
    const int count = HowManyStars(level);
    const std::string sprite = count == 1 ? oneStar : count == 2 ? twoStar : count >= 3 ? threeStar : "";
    if (Engine::Image* i = image.get()) {
        i->sprite = sprite;
        i->SetEnabled(!sprite.empty());
    }
    if (Engine::SpriteRenderer* r = srenderer.get())
        r->sprite = sprite;
}

} // namespace Zelk
