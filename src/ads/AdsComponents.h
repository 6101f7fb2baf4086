#pragma once

namespace Zelk {

// The consent and advertising component classes and their reset hook. Once per process, before content
// is loaded.
void RegisterAdsComponents();

} // namespace Zelk
