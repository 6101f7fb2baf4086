#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
}

namespace Zelk {

// The picture of the booster being aimed, on the "Booster" page: the icon whose name is the selected
// booster's.
class SelectedBoosterIcon : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;
    std::vector<std::string> icons; // sprites
    std::vector<std::string> names; // booster names, parallel to icons

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
