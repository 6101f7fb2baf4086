/*
 * Runs the page of a local advertisement: its button, if it has one, destroys the whole page
 * object, and its label, if any, names the unit shown.
 */
#include "ads/LocalAdPage.h"

#include "engine/Button.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace Zelk {

void LocalAdPage::Awake() {
    if (Engine::Button* button = closeButton.get())
        button->AddListener([this] { Close(); });
}

void LocalAdPage::SetUnit(const std::string& unitId) {
    if (Engine::Text* label = unitLabel.get())
        label->text = "test advertisement · " + unitId;
}

void LocalAdPage::Close() {
    Engine::Destroy(&gameObject());
}

} // namespace Zelk
