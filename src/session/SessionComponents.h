#pragma once

namespace Zelk {

// Registers the session's component classes with the component registry. Call once at start-up, before
// content is loaded; later calls do nothing.
void RegisterSessionComponents();

} // namespace Zelk
