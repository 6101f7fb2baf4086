#pragma once

namespace Zelk {

// The level map's component classes. Once per process, before content is loaded.
void RegisterMapComponents();

} // namespace Zelk
