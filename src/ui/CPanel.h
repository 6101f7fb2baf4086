#pragma once

#include "engine/Component.h"

namespace Zelk {

// A part of the screen that pages show and hide.
class CPanel : public Engine::Component {
public:
    // Panels playing a clip right now. While it is above 0 page changes are dropped, and the routines that
    // choose or start levels wait for it to reach 0.
    static thread_local int uiAnimation;
};

} // namespace Zelk
