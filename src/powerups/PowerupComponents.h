#pragma once

#include <string_view>

namespace Zelk {

// The component a mix operation runs on (the kind that offers it, "CrossBomb" for "LineMix"); empty for a
// name no kind offers.
std::string_view MixOwner(std::string_view function);

// The power-up kinds, the lightning and the mix operations each kind offers to the mix table.
void RegisterPowerupComponents();

} // namespace Zelk
