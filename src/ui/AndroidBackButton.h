#pragma once

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Zelk {

// Turns the phone's back key (Escape on the desktop) into a click on the button of its object, while
// its panel is on and nothing lies in front of the button (a finger at its middle would press it).
class AndroidBackButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
};

} // namespace Zelk
