#pragma once

namespace Zelk {

// Registers the resets of the class-wide state of the level model and of the services it leans on, so
// every new world starts clean. Call once at start-up, before the first world; later calls do nothing.
void RegisterCoreComponents();

} // namespace Zelk
