#pragma once

#include "core/Limitation.h"
#include "engine/Component.h"

#include <vector>

namespace Zelk {

// Shows its children only on levels whose limitation is listed (the moves counter, or the clock).
class LimitationMask : public Engine::Component {
public:
    std::vector<Limitation> visibleMask;

    // Every direct child on or off.
    void SetVisible(bool visible);

protected:
    void OnEnable() override;
};

} // namespace Zelk
