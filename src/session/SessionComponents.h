#pragma once

namespace Zelk {

// Registers the session's component classes with the component registry and the reset of the session's
// class-wide state. Call once at start-up, before content is loaded; later calls do nothing.
void RegisterSessionComponents();

} // namespace Zelk
