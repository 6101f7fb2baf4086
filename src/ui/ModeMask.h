#pragma once

#include "core/FieldTarget.h"
#include "engine/Component.h"

#include <vector>

namespace Zelk {

// Shows its children only on levels whose target is listed (the colour counters on colour levels, the
// jelly count on jelly levels ...).
class ModeMask : public Engine::Component {
public:
    std::vector<FieldTarget> visibleMask;

    bool Lists(FieldTarget target) const;
    // Every direct child on or off.
    void SetVisible(bool visible);

protected:
    void OnEnable() override;
};

} // namespace Zelk
