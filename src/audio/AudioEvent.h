#pragma once

#include "engine/Component.h"

#include <string>

namespace Zelk {

// Lets an animation clip play a named sound: an event "SoundShot" with the sound's name.
class AudioEvent : public Engine::Component {
public:
    void SoundShot(const std::string& name);

    bool OnAnimationEvent(const std::string& function, const std::string& parameter) override;
};

} // namespace Zelk
