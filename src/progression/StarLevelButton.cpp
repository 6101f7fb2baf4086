/*
 * Starts the current level when the button on the same object is clicked, ignoring clicks while
 * uiAnimation is above zero or no FieldAssistant exists.
 */
#include "progression/StarLevelButton.h"

#include "board/FieldAssistant.h"
#include "engine/Button.h"
#include "ui/CPanel.h"

namespace Zelk {

void StarLevelButton::Awake() {
    if (auto* button = GetComponent<Engine::Button>())
        button->AddListener([this] { OnClick(); });
}

void StarLevelButton::OnClick() {
    if (CPanel::uiAnimation > 0 || !FieldAssistant::main)
        return;
    FieldAssistant::main->StartLevel();
}

} // namespace Zelk
