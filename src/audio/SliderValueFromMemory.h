#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Slider;
}

namespace Zelk {

// Puts a settings slider at the value stored under `key` whenever it is switched on (0 when nothing is
// stored), without raising the slider's change notification. The sliders of "Music Volume" and
// "SFX Volume" also pass their changes to the sound service.
class SliderValueFromMemory : public Engine::Component {
public:
    std::string key;
    Engine::Ref<Engine::Slider> slider; // the slider on the object when not set

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
