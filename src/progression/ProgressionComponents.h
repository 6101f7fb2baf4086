#pragma once

namespace Zelk {

// Registers the profile service with the component registry. Once per process; later calls do nothing.
void RegisterProgressionComponents();

} // namespace Zelk
