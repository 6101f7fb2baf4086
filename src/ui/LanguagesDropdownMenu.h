#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Engine {
class Dropdown;
}

namespace Zelk {

// The language choice on the settings page: one entry per offered language; picking one makes it current
// and redraws every live label.
class LanguagesDropdownMenu : public Engine::Component {
public:
    Engine::Ref<Engine::Dropdown> menu; // the drop-down on the same object when not authored

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int changeToken_ = 0;
};

} // namespace Zelk
