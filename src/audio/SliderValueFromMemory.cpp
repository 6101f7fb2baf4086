#include "audio/SliderValueFromMemory.h"

#include "audio/AudioAssistant.h"
#include "engine/Slider.h"
#include "engine/World.h"

namespace Zelk {

void SliderValueFromMemory::Awake() {
    if (!slider)
        slider = GetComponent<Engine::Slider>();
    Engine::Slider* s = slider.get();
    if (!s)
        return;
    // Content cannot name a method to call, so the two volume sliders are wired here by their keys.
    if (key == AudioAssistant::kMusicVolumeKey)
        s->onValueChanged.AddListener([](float v) {
            if (AudioAssistant::main)
                AudioAssistant::main->ChangeMusicVolume(v);
        });
    else if (key == AudioAssistant::kSFXVolumeKey)
        s->onValueChanged.AddListener([](float v) {
            if (AudioAssistant::main)
                AudioAssistant::main->ChangeSFXVolume(v);
        });
}

void SliderValueFromMemory::OnEnable() {
    // Without notifying: the listeners would only store the same value again.
    if (Engine::Slider* s = slider.get())
        s->SetValueWithoutNotify(world().store().GetFloat(key, 0));
}

} // namespace Zelk
