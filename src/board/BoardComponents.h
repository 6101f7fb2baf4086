#pragma once

namespace Zelk {

// Registers the board's component classes with the component registry (the reset of the board's
// class-wide state is the folder's row of the game's module table). Call once at start-up, before content
// is loaded; later calls do nothing.
void RegisterBoardComponents();

} // namespace Zelk
