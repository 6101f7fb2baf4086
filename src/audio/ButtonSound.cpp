/*
 * Adds a click listener to the object's button at Start; without a button it does nothing.
 */
#include "audio/ButtonSound.h"

#include "audio/AudioAssistant.h"
#include "engine/Button.h"
#include "engine/World.h"

namespace Zelk {

void ButtonSound::Start() {
    if (auto* button = GetComponent<Engine::Button>())
        button->AddListener([] { AudioAssistant::Shot(kSound); });
}

} // namespace Zelk
