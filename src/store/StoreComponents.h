#pragma once

namespace Zelk {

// Registers the store's components (the store service, offers, item counters and masks, the spin wheel,
// the local test store's page) and the store's operations. Once per process; later calls do nothing.
void RegisterStoreComponents();

} // namespace Zelk
