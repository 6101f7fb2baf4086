#pragma once

#include "engine/Component.h"

namespace Zelk {

// The play button of the level-selected page: starts the chosen level, which takes a life.
class StarLevelButton : public Engine::Component {
public:
    void OnClick();

protected:
    void Awake() override;
};

} // namespace Zelk
