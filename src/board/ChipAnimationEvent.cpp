/*
 * Maps the function names carried by animation events to three actions on the same object:
 * cross-fading to another clip, destroying the object, or playing a sound.
 */
#include "board/ChipAnimationEvent.h"

#include "audio/AudioAssistant.h"
#include "engine/Animation.h"
#include "engine/World.h"

namespace Zelk {

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    if (auto* player = GetComponent<Engine::Animation>())
        player->CrossFade(name, 0.2f);
}

void ChipAnimationEvent::DestroySelf() {
    Engine::Destroy(&gameObject());
}

void ChipAnimationEvent::SoundShot(const std::string& sound_name) {
    AudioAssistant::Shot(sound_name);
}

// An unknown name returns false and does nothing; PlayAnimation returns true even when the object
// has no Animation component.
bool ChipAnimationEvent::OnAnimationEvent(const std::string& function, const std::string& parameter) {
    if (function == "PlayAnimation")
        PlayAnimation(parameter);
    else if (function == "DestroySelf")
        DestroySelf();
    else if (function == "SoundShot")
        SoundShot(parameter);
    else
        return false;
    return true;
}

} // namespace Zelk
