#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Zelk {

// The page of a stand-in advertisement: names the ad unit it stands for, and closes on its button.
class LocalAdPage : public Engine::Component {
public:
    Engine::Ref<Engine::Button> closeButton; // none for a banner
    Engine::Ref<Engine::Text> unitLabel;

    void SetUnit(const std::string& unitId);
    void Close();

protected:
    void Awake() override;
};

} // namespace Zelk
