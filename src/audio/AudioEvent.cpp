/*
 * Forwards a "SoundShot" animation event to AudioAssistant; any other function name plays nothing
 * and returns false.
 */
#include "audio/AudioEvent.h"

#include "audio/AudioAssistant.h"

namespace Zelk {

void AudioEvent::SoundShot(const std::string& name) {
    AudioAssistant::Shot(name);
}

bool AudioEvent::OnAnimationEvent(const std::string& function, const std::string& parameter) {
    if (function != "SoundShot")
        return false;
    SoundShot(parameter);
    return true;
}

} // namespace Zelk
