#pragma once

#include "engine/Component.h"

#include <string>

namespace Zelk {

// What the animation clips of chip templates call at chosen moments: another clip, removal, a sound.
class ChipAnimationEvent : public Engine::Component {
public:
    void PlayAnimation(const std::string& name);
    void DestroySelf();
    void SoundShot(const std::string& sound_name);

    bool OnAnimationEvent(const std::string& function, const std::string& parameter) override;
};

} // namespace Zelk
