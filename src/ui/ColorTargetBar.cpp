/*
 * Shows how many chips of each colour are left to destroy. OnEnable decides whether the bar
 * applies to the level's target, and Update then copies the session's counts into the items each
 * frame while it does.
 */
#include "ui/ColorTargetBar.h"

#include "core/LevelProfile.h"
#include "engine/Text.h"
#include "session/SessionAssistant.h"
#include "ui/ModeMask.h"

#include <algorithm>
#include <fmt/format.h>

namespace Zelk {

void ColorTargetBar::Awake() {
    if (!modeMask)
        modeMask = GetComponent<ModeMask>();
}

void ColorTargetBar::OnEnable() {
    active = true;
    // A bar without a mask stays active for every level; with a mask and no level it is off.
    if (const ModeMask* mask = modeMask.get()) {
        const LevelProfile* level = LevelProfile::main.get();
        active = level && mask->Lists(level->target);
    }
    // Update returns early while inactive, so the items must be switched off here.
    if (!active)
        for (const auto& item : items)
            if (item)
                item->SetActive(false);
}

void ColorTargetBar::Update() {
    const SessionAssistant* session = SessionAssistant::main;
    if (!active || !session)
        return;
    // The shortest list sets the range: 6 items with 4 counters update only the first 4.
    const std::size_t n = std::min({items.size(), counters.size(), session->countOfEachTargetCount.size()});
    for (z = 0; z < static_cast<int>(n); ++z) {
        const std::int32_t count = session->countOfEachTargetCount[static_cast<std::size_t>(z)];
        if (Engine::Text* counter = counters[static_cast<std::size_t>(z)].get())
            counter->text = fmt::format("{}", count);
        if (Engine::GameObject* item = items[static_cast<std::size_t>(z)].get())
            item->SetActive(count > 0);
    }
}

} // namespace Zelk
