/*
 * Toggles the mute from the object's button and picks the sprite from the mute flag whenever the
 * component is enabled.
 */
#include "audio/MuteIcon.h"

#include "audio/AudioAssistant.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/World.h"

namespace Zelk {

void MuteIcon::Awake() {
    if (auto* button = GetComponent<Engine::Button>())
        button->AddListener([] {
            // Checked at each click, so a click while there is no sound service does nothing.
            if (AudioAssistant::main)
                AudioAssistant::main->MuteButton();
        });
}

void MuteIcon::OnEnable() {
    UpdateIcon();
}

void MuteIcon::UpdateIcon() {
    if (!image)
        image = GetComponent<Engine::Image>();
    Engine::Image* picture = image.get();
    if (!picture || !AudioAssistant::main)
        return;
    picture->sprite = AudioAssistant::main->mute ? off : on;
}

} // namespace Zelk
