#include "ui/ScoreBarNotch.h"

#include "core/LevelProfile.h"
#include "engine/RectTransform.h"

namespace Zelk {

void ScoreBarNotch::OnEnable() {
    if (!rect)
        rect = GetComponent<Engine::RectTransform>();
    Engine::RectTransform* own = rect.get();
    const LevelProfile* level = LevelProfile::main.get();
    if (!own || !level || level->thirdStarScore <= 0)
        return;
    // Inside the bar, which is the notch's parent rectangle; y stays where the layout put it.
    const float share =
        static_cast<float>(StarThreshold(*level, star)) / static_cast<float>(level->thirdStarScore);
    own->anchoredPosition.x = share * own->parentRect().width - own->rect().width;
}

} // namespace Zelk
