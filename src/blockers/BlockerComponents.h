#pragma once

namespace Zelk {

// Registers the blockers' component types (blocks, branches, weeds, jelly, jam) with their authored fields.
// Call once at start, before content is loaded; later calls do nothing.
void RegisterBlockerComponents();

} // namespace Zelk
