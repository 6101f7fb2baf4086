#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
} // namespace Engine

namespace Zelk {

class SUBoosterButton;

// Keeps a start-up booster out of reach before a given level: the toggle beside it shows a locked picture,
// takes no clicks and is unequipped.
class SUBoosterLocker : public Engine::Component {
public:
    std::int32_t unlockFrom = 5;     // the first level number at which the booster may be equipped
    Engine::Ref<Engine::Image> icon; // the image of the child "Icon"
    std::string unlockedIcon;        // the icon's own picture, taken when created
    std::string lockedIcon;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<SUBoosterButton> sub;
    Engine::Ref<Engine::GameObject> selected;   // the child "Selected"
    Engine::Ref<Engine::GameObject> unselected; // the child "Unselected"

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
