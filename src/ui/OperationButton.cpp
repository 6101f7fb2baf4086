#include "ui/OperationButton.h"

#include "engine/Button.h"
#include "engine/Ref.h"
#include "ui/CPanel.h"
#include "ui/UiOperations.h"

namespace Zelk {

void OperationButton::Start() {
    auto* button = GetComponent<Engine::Button>();
    if (!button)
        return;
    // Read at the click, so code that reuses a button (the level list) may change what it does.
    button->AddListener([self = Engine::Ref<OperationButton>(this)] {
        // The interface is still moving: the player cannot have meant what is under the finger yet, and a
        // page change now would be dropped while the operation goes ahead.
        if (CPanel::uiAnimation > 0)
            return;
        if (const OperationButton* b = self.get())
            UiOperations::Run(b->operation, b->parameter);
    });
}

} // namespace Zelk
