#pragma once

namespace Zelk {

// The consent and advertising component classes (the folder's reset is its row of the game's module
// table). Once per process, before content is loaded.
void RegisterAdsComponents();

} // namespace Zelk
