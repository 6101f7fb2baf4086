#pragma once

namespace Zelk {

// The in-game boosters (buttons, bar, logic objects, shaker, selected icon) and the start-up boosters
// (toggles, workers, locks).
void RegisterBoosterComponents();

} // namespace Zelk
