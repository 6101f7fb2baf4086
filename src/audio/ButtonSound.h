#pragma once

#include "engine/Component.h"

namespace Zelk {

// Gives the button on its object the click sound.
class ButtonSound : public Engine::Component {
public:
    static constexpr const char* kSound = "UIButton";

protected:
    void Start() override;
};

} // namespace Zelk
