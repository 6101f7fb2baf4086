/*
 * Checks the current level's target against the list on each enabling; the result stands until the
 * next enabling or SetVisible call, and no level means hidden children.
 */
#include "ui/ModeMask.h"

#include "core/LevelProfile.h"
#include "ui/DisplayVisibility.h"

#include <algorithm>

namespace Zelk {

bool ModeMask::Lists(FieldTarget target) const {
    return std::find(visibleMask.begin(), visibleMask.end(), target) != visibleMask.end();
}

void ModeMask::SetVisible(bool visible) {
    SetChildrenActive(gameObject(), visible);
}

void ModeMask::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    SetVisible(level && Lists(level->target));
}

} // namespace Zelk
