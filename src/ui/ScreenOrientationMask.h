#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace Zelk {

// Shows its children only in one screen orientation, deciding again whenever the screen changes size.
class ScreenOrientationMask : public Engine::Component {
public:
    enum class ScreenOrientation : std::int32_t { Portrait = 0, Landscape = 1 };

    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Refresh();
    int resizeToken_ = 0;
};

} // namespace Zelk
