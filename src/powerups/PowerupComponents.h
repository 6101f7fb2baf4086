#pragma once

#include <string_view>

namespace Zelk {

// The power-up kinds, the lightning and the mix operations each kind offers to the mix table.
void RegisterPowerupComponents();

} // namespace Zelk
