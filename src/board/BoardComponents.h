#pragma once

namespace Zelk {

// Registers the board's component classes with the component registry and the reset of the board's
// class-wide state. Call once at start-up, before content is loaded; later calls do nothing.
void RegisterBoardComponents();

} // namespace Zelk
