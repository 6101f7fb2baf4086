#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Image;
}

namespace Zelk {

// Shows whether the music is muted: the `off` picture when it is, the `on` picture otherwise. A button on
// the same object toggles the mute (content cannot name a method for a click to call).
class MuteIcon : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image; // found on the object on first use when not set
    std::string on;
    std::string off;

    void UpdateIcon();

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
