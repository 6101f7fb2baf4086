#pragma once

namespace Zelk {

// Registers the interface services with the component registry. Once per process; later calls do nothing.
void RegisterUiComponents();

} // namespace Zelk
