/*
 * Compares the current level's limitation with the listed ones each time the component is enabled;
 * without a level the children are hidden.
 */
#include "ui/LimitationMask.h"

#include "core/LevelProfile.h"
#include "ui/DisplayVisibility.h"

#include <algorithm>

namespace Zelk {

void LimitationMask::SetVisible(bool visible) {
    SetChildrenActive(gameObject(), visible);
}

void LimitationMask::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    SetVisible(level &&
               std::find(visibleMask.begin(), visibleMask.end(), level->limitation) != visibleMask.end());
}

} // namespace Zelk
