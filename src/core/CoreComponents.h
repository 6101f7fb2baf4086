#pragma once

namespace Zelk {

// Registers the tuning record with the component registry and the reset of the chosen level, so every new
// world starts clean. Call once at start-up, before the first world; later calls do nothing.
void RegisterCoreComponents();

} // namespace Zelk
