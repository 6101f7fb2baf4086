#pragma once

namespace Zelk {

// Registers the tuning record with the component registry (the reset of the chosen level is the folder's
// row of the game's module table). Call once at start-up, before the first world; later calls do nothing.
void RegisterCoreComponents();

} // namespace Zelk
